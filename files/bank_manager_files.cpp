#include "files/bank_manager_files.h"

#include <fstream>

#include "app/application.h"
#include "app/changed_documents.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/model_profile.h"
#include "app/triton_image.h"
#include "files/all_data_file.h"
#include "files/bank_manager_images.h"
#include "files/part_files.h"

namespace pel {

namespace {

// Whether the file at `path` is of the all-data form: the program's own
// header (a raw image is known by its length alone, and a PCG file begins
// otherwise).
bool IsAllDataFile(const ModelProfile& p, const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || (p.AllDataFileSize > 0 && size == static_cast<std::uintmax_t>(p.AllDataFileSize))) return false;
  std::ifstream in(path, std::ios::binary);
  std::string head(11, '\0');
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
  return head == "Pelmoranth ";
}

}  // namespace

std::vector<std::string> AllDataExtensions(const ModelProfile& p) {
  if (p.IsLE()) return {"tle", "tri"};
  return {"tri", "tle"};
}

BankManagerImageFile::BankManagerImageFile(Application& app, int n) : app_(app), n_(n == 0 ? 0 : 1) {}

bool BankManagerImageFile::IsChanged() const { return app_.State().BankManager.IsChanged(n_); }

std::string BankManagerImageFile::Question() const {
  return "Save Bank Manager image " + std::to_string(n_) + "?\n" + app_.State().BankManager.ShownName(n_);
}

bool BankManagerImageFile::MayDrop() {
  app_.Windows().CommitOpenEdits();
  return MayDropChanges(app_.Ui(), IsChanged(), Question(), [this] { return Save(); });
}

bool BankManagerImageFile::Save() {
  const std::string file = app_.State().BankManager.Doc(n_)->File;
  for (const std::string& extension : AllDataExtensions(app_.Profile()))
    if (HasExtension(file, extension)) return WriteTo(file);
  return SaveAs();
}

bool BankManagerImageFile::SaveAs() {
  // The chooser proposes the image's title: the file it was opened from, or
  // a PCG file's name with the all-data extension.
  std::string path = app_.State().BankManager.Image(n_)->FileTitle;
  if (!ChooseSavePath(app_.FileDialogs(), kKindImageSave, AllDataExtensions(app_.Profile()), path)) return false;
  return WriteTo(path);
}

bool BankManagerImageFile::WriteTo(const std::string& path) {
  BankManagerImages& images = app_.State().BankManager;
  TritonImage& image = *images.Image(n_);
  // A failed write says so and leaves the image, its name and its mark.
  const Bytes file = BuildAllDataFile(app_.Profile(), image, CurrentAllDataStamp());
  if (!SaveFileReporting(path, file, kImageFileCap, app_.Ui())) return false;
  image.FileTitle = path;
  BankManagerImages::Document& doc = *images.Doc(n_);
  doc.File = path;
  doc.Changed = false;
  AddRecentFile(app_, path);
  Shown();
  return true;
}

void BankManagerImageFile::MarkChanged() {
  BankManagerImages::Document& doc = *app_.State().BankManager.Doc(n_);
  if (doc.Changed) return;
  doc.Changed = true;
  Shown();
}

void BankManagerImageFile::Opened(const std::string& path) {
  BankManagerImages& images = app_.State().BankManager;
  BankManagerImages::Document& doc = *images.Doc(n_);
  doc.Changed = false;
  doc.File = IsAllDataFile(app_.Profile(), path) ? path : std::string();
  doc.OpenedPath = path;
  doc.OpenedTitle = images.Image(n_)->FileTitle;
  Shown();
}

void BankManagerImageFile::Shown() const {
  if (app_.State().BankManager.MarksChanged) app_.State().BankManager.MarksChanged();
}

}  // namespace pel
