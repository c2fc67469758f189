#include "files/bank_manager_files.h"

#include <fstream>
#include <utility>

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

BankManagerImageFile::BankManagerImageFile(Application& app, int n)
    : ChangedDocument(app.Ui(), app.FileDialogs()), app_(app), n_(n == 0 ? 0 : 1) {}

std::string BankManagerImageFile::DocumentName() const {
  const std::string& title = app_.State().BankManager.Image(n_)->FileTitle;
  return !openedPath_.empty() && openedTitle_ == title ? openedPath_ : title;
}

bool BankManagerImageFile::IsChanged() const { return changed_; }

std::string BankManagerImageFile::Question(DocumentDrop) const {
  return "Save Bank Manager image " + std::to_string(n_) + "?";
}

std::string BankManagerImageFile::OwnFile() const { return file_; }

DocumentSaveChooser BankManagerImageFile::SaveChooser() const {
  return {kKindImageSave, AllDataExtensions(app_.Profile()), app_.State().BankManager.Image(n_)->FileTitle};
}

bool BankManagerImageFile::WriteTo(const std::string& path) {
  TritonImage& image = *app_.State().BankManager.Image(n_);
  // A failed write says so and leaves the image, its name and its mark.
  const Bytes file = BuildAllDataFile(app_.Profile(), image, CurrentAllDataStamp());
  if (!SaveFileReporting(path, file, kImageFileCap, app_.Ui())) return false;
  image.FileTitle = path;
  file_ = path;
  changed_ = false;
  AddRecentFile(app_, path);
  MarkOrNameChanged();
  return true;
}

void BankManagerImageFile::MarkChanged() {
  if (changed_) return;
  changed_ = true;
  MarkOrNameChanged();
}

void BankManagerImageFile::Opened(TritonImage&& read, const std::string& path) {
  *app_.State().BankManager.Image(n_) = std::move(read);
  changed_ = false;
  file_ = IsAllDataFile(app_.Profile(), path) ? path : std::string();
  openedPath_ = path;
  openedTitle_ = app_.State().BankManager.Image(n_)->FileTitle;
  MarkOrNameChanged();
}

void BankManagerImageFile::Emptied() {
  app_.State().BankManager.Reset(n_);
  app_.State().BankManager.Image(n_)->GlobalSize = app_.Profile().GlobalDataSize;
  changed_ = false;
  file_.clear();
  openedPath_.clear();
  openedTitle_.clear();
  MarkOrNameChanged();
}

}  // namespace pel
