// The list files of the six library windows in the working folder: a file the
// list reader does not take (larger than a text file, a FIFO) neither holds up
// the window that opens nor is written over when the window goes at exit.
#include <QCoreApplication>
#include <QWidget>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/file_io.h"
#include "banks/ui/lib_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "effects/ui/tri_mfx.h"
#include "moss/ui/lib_moss.h"
#include "shell/ui/window_hooks.h"
#include "support/fifo_reader.h"
#include "support/standin_session.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

std::pair<ino_t, std::int64_t> Identity(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {0, 0};
  return {st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TEST(LibraryListFiles, AListFileThatWasNotReadIsLeftAsItIs) {
  test::StandInSession s;
  Application& app = s.app;
  InstallLibraryWindows(app, nullptr);
  HookLibraryWindows(app);
  InstallMossLibraryWindows(app, nullptr);
  InstallEffectLibraryWindow(app, nullptr);
  InstallDrumWindows(app, nullptr);
  HookDrumWindows(app);
  const struct {
    WindowId id;
    const char* file;
  } windows[] = {{WindowId::Lib_PRG, "tpr_lib.ini"}, {WindowId::Lib_CMB, "tcb_lib.ini"},
                 {WindowId::Lib_MOSS, "tpm_libm.ini"}, {WindowId::PhanFX, "fx_lib.ini"},
                 {WindowId::PhanDrm, "drm_lib.ini"},  {WindowId::PhanArp, "pat_lib.ini"}};
  for (const bool fifo : {false, true}) {
    for (const auto& w : windows) {
      SCOPED_TRACE(std::string(w.file) + (fifo ? " (FIFO)" : " (too large)"));
      const fs::path list = app.WorkingFolder() / w.file;
      fs::remove(list);
      if (fifo) {
        ASSERT_TRUE(test::MakeFifo(list));
      } else {
        ASSERT_TRUE(WriteWholeFile(list, "C:\\Libraries\\one\r\n"));
        fs::resize_file(list, kTextFileCap.Max + 1);
      }
      const auto before = Identity(list);
      s.prompts.Messages.clear();
      // The window opens at once, and the main window's close-all at exit
      // unloads it.
      EXPECT_TRUE(test::ReturnsWithoutWaiting(list, [&] { app.Windows().Show(w.id); }));
      ASSERT_NE(app.Windows().Loaded(w.id), nullptr);
      EXPECT_TRUE(test::ReturnsWithoutWaiting(list, [&] {
        app.Windows().CloseAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }));
      EXPECT_EQ(app.Windows().Loaded(w.id), nullptr);
      EXPECT_EQ(Identity(list), before);
      if (fifo) {
        EXPECT_TRUE(fs::is_fifo(list));
      } else {
        EXPECT_EQ(fs::file_size(list), kTextFileCap.Max + 1);
      }
      EXPECT_TRUE(s.prompts.Messages.empty());
    }
  }
}

}  // namespace
}  // namespace pel
