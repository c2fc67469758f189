/*
 * Checks how file kinds become Qt name filters, then drives a modal QFileDialog through FileDialog
 * and QtFileChooser. ShowFileDialog returns only once the dialog is closed, so each dialog test
 * first arms WhenDialogOpens, whose timer fires while the dialog is open and accepts or rejects
 * it. Armed afterwards, it would come too late and the test would hang.
 */
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/file_dialog.h"
#include "app/file_io.h"
#include "banks/ui/qt_file_chooser.h"
#include "support/model_profiles.h"
#include "support/test_paths.h"

namespace pel {
namespace {

TEST(QtFileChooser, NameFiltersShowTheRealPatterns) {
  const ModelProfile p = test::Profile(kModelTritonStudio);
  auto filters = [&](int kind) {
    FileKindInfo s;
    GetFileKindInfo(kind, p, s);
    return QtFileChooser::NameFilters(s.Filter);
  };
  EXPECT_EQ(filters(1), (QStringList{"Single Program (*.t_p)", "Sysex (*.syx)", "All files (*.*)"}));
  EXPECT_EQ(filters(13), (QStringList{"Single MFX (*.mfx)"}));
  EXPECT_EQ(filters(42), (QStringList{"Program Moss Library (*._ml)", "Program Bank (*._mb)", "Sysex (*.syx)"}));
  // Two patterns of one filter stay in a single entry, separated by a space.
  EXPECT_EQ(filters(44), (QStringList{"Triton Sequencer Setup (*.tsq *.tqs)"}));
  EXPECT_EQ(filters(45), (QStringList{"Triton Sequencer Setup (*.tsq)"}));
  EXPECT_EQ(filters(46), (QStringList{"Combi Arrangement (*.tcpr)"}));
  EXPECT_EQ(filters(29), (QStringList{"Triton (*.tri)", "Triton LE (*.tle)", "Triton PCG (*.pcg)"}));
}

// Runs `act` on the file dialog once it is open.
void WhenDialogOpens(std::function<void(QFileDialog&)> act) {
  // On the heap without a parent, because it must outlive this function; it deletes itself once
  // the dialog is found.
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // Null while no modal widget is up or it is of another class; the next tick, 20 ms later,
    // looks again.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before `act`, so no later tick can run it twice; deleteLater because the timer is
    // still emitting its signal.
    timer->stop();
    timer->deleteLater();
    act(*dialog);
  });
  timer->start();
}

TEST(QtFileChooser, SaveDialogTakesTheKindsSettingsAndAddsTheExtension) {
  test::TempDir dir;
  const ModelProfile p = test::Profile(kModelTritonStudio);
  QtFileChooser chooser;
  FileDialog fd(p, &chooser);
  fd.LastFileFolder = dir.path();
  QString title, filter, folder;
  WhenDialogOpens([&](QFileDialog& d) {
    title = d.windowTitle();
    filter = d.selectedNameFilter();
    folder = d.directory().absolutePath();
    d.selectFile("mybank");
    // QFileDialog::accept is protected, so it is invoked by name; the direct connection runs it
    // before this line returns.
    QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
  });
  std::string name = "proposed";
  ASSERT_TRUE(fd.ShowFileDialog(6, name, "save"));
  EXPECT_EQ(title, "Save Program Bank [Triton Studio]");
  EXPECT_EQ(filter, "Program Bank (*.tpb)");
  // The temporary folder's path may hold symbolic links, so it is resolved before comparing.
  EXPECT_EQ(folder.toStdString(), std::filesystem::canonical(dir.path()).string());
  // "mybank" was entered bare; the extension comes from the kind's "*.tpb" filter.
  EXPECT_EQ(std::filesystem::path(name).filename(), "mybank.tpb");
  EXPECT_TRUE(std::filesystem::path(name).is_absolute());
}

TEST(QtFileChooser, CancelledOpenDialogChangesNothing) {
  test::TempDir dir;
  const ModelProfile p = test::Profile(kModelTriton);
  QtFileChooser chooser;
  FileDialog fd(p, &chooser);
  fd.LastFileFolder = dir.path();
  std::vector<bool> midi;
  fd.SetMidiInputsEnabled = [&](bool on) { midi.push_back(on); };
  WhenDialogOpens([](QFileDialog& d) { d.reject(); });
  std::string name = "keep";
  EXPECT_FALSE(fd.ShowFileDialog(1, name, "open"));
  EXPECT_EQ(name, "keep");
  EXPECT_EQ(fd.LastFileFolder, dir.path());
  // Inputs go off once and come back on, even when the dialog is cancelled.
  EXPECT_EQ(midi, (std::vector<bool>{false, true}));
}

TEST(QtFileChooser, OpenDialogReturnsAnExistingFile) {
  test::TempDir dir;
  // Created before the dialog opens, so the name selected below is a file on disk.
  ASSERT_TRUE(WriteWholeFile(dir.path() / "one.t_c", "x"));
  const ModelProfile p = test::Profile(kModelTriton);
  QtFileChooser chooser;
  FileDialog fd(p, &chooser);
  fd.LastFileFolder = dir.path();
  WhenDialogOpens([](QFileDialog& d) {
    d.selectFile("one.t_c");
    QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
  });
  std::string name;
  ASSERT_TRUE(fd.ShowFileDialog(3, name, "open"));
  EXPECT_EQ(std::filesystem::path(name).filename(), "one.t_c");
}

}  // namespace
}  // namespace pel
