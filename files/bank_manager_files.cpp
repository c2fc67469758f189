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
    : FileDocument(app.Ui(), app.FileDialogs()), app_(app), n_(n == 0 ? 0 : 1) {}

const TritonImage& BankManagerImageFile::Image() const { return *app_.State().BankManager.Image(n_); }

TritonImage& BankManagerImageFile::Writable() { return *app_.State().BankManager.Made(n_); }

std::string BankManagerImageFile::DocumentName() const {
  const std::string& title = Image().FileTitle;
  return !openedPath_.empty() && openedTitle_ == title ? openedPath_ : title;
}

std::string BankManagerImageFile::NameForUser() const {
  const std::string name = DocumentName();
  return name.empty() ? "Bank Manager image " + std::to_string(n_) : name;
}

bool BankManagerImageFile::IsChanged() const { return changed_; }

std::string BankManagerImageFile::Question(DocumentDrop) const {
  return "Save Bank Manager image " + std::to_string(n_) + "?";
}

std::string BankManagerImageFile::OwnFile() const { return file_; }

DocumentSaveChooser BankManagerImageFile::SaveChooser() const {
  return {kKindImageSave, AllDataExtensions(app_.Profile()), Image().FileTitle};
}

bool BankManagerImageFile::ReadyToSave() {
  // A bank held in part is said before the chooser opens.
  if (const std::string fault = AllDataFileFault(app_.Profile(), Image()); !fault.empty()) {
    app_.Ui().ShowMessage(ImageNotSavedMessage(NameForUser(), fault));
    return false;
  }
  return true;
}

bool BankManagerImageFile::WriteTo(const std::string& path) {
  // A bank held in part writes nothing (Save to its own file asks no chooser).
  if (!ReadyToSave()) return false;
  // A failed write says so and leaves the image, its name and its mark.
  std::string left;
  const Bytes file = BuildAllDataFile(app_.Profile(), Image(), CurrentAllDataStamp(), &left);
  if (!SaveFileReporting(path, file, kImageFileCap, app_.Ui())) return false;
  Change([&] {
    Writable().FileTitle = path;
    file_ = path;
    changed_ = false;
    // Its name is now the file written, even when that is the name opening
    // proposed.
    openedPath_.clear();
    openedTitle_.clear();
  });
  AddRecentFile(app_, path);
  // What the image holds that the file could not hold is said once.
  if (!left.empty()) app_.Ui().ShowMessage(path + "\n" + left);
  return true;
}

void BankManagerImageFile::MarkChanged() {
  Change([this] { changed_ = true; });
}

void BankManagerImageFile::Opened(TritonImage&& read, const std::string& path) {
  Change([&] {
    // `read` was read through the gate of an image of this one's form: the
    // only refusal, an image of another form, keeps this one as it was.
    if (!Writable().TakeWhole(std::move(read)).empty()) return;
    changed_ = false;
    file_ = IsAllDataFile(app_.Profile(), path) ? path : std::string();
    openedPath_ = path;
    openedTitle_ = Image().FileTitle;
  });
}

void BankManagerImageFile::Emptied() {
  Change([this] {
    TritonImage empty(app_.Profile(), RecordWidth::Full);
    empty.GlobalSize = app_.Profile().GlobalDataSize;
    (void)Writable().TakeWhole(std::move(empty));
    changed_ = false;
    file_.clear();
    openedPath_.clear();
    openedTitle_.clear();
  });
}

}  // namespace pel
