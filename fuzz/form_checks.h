// What the fuzz targets check of every holder of records, whatever road
// filled it: each holds only records of its form, its size on the model
// served and its part's rule (an effect type of 0 to 102 in every effect
// slot of a program or combination, a combination's carried programs
// included).
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

namespace pel {
class Application;
class CategoryLibrary;
class PhantomSet;
}  // namespace pel

namespace pel::fuzz {

bool Sized(std::string_view r, std::initializer_list<int> sizes);
// A program of one of the sizes, of the program rule.
bool ProgramOfForm(std::string_view r, std::initializer_list<int> sizes);
// A combination of one of the sizes, bare or carrying whole program blocks,
// every record of its rule.
bool CombiOfForm(std::string_view r, std::initializer_list<int> sizes);

// The records of a program, combination or MOSS library's categories.
void CheckCategories(Application& app, const CategoryLibrary& library);
// Every slot of a phantom set that holds a record.
void CheckPhantomSlots(const PhantomSet& set, const std::function<bool(std::string_view)>& ofForm);
// The copy buffers: every record of its buffer's form (the model's own or
// the full width of the Bank Manager's images; MOSS programs never on the
// Triton LE), and a buffer filled holds a record.
void CheckCopyBuffers(Application& app);

// The edit buffers: the program, combination and song set-up being edited
// each hold, once they have held a record, a record of their form; and the
// editor's image holds only records of the form of their slots.
struct HeldEditBuffers {
  bool Combi = false;
  bool Song = false;
};
void CheckEditBuffers(Application& app, HeldEditBuffers& held);

}  // namespace pel::fuzz
