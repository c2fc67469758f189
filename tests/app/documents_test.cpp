// The README and the documents of docs/: every relative link leads to a file
// of the project (and to a heading of it, when it names one), every picture
// they show exists as a PNG of a readable size, and the README's first steps
// are the steps of the help's "Getting started".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/help_topics.h"
#include "support/readme_steps.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The documents: README.md and every .md under docs/.
std::vector<fs::path> Documents() {
  const fs::path root = test::SourceDir();
  std::vector<fs::path> docs{root / "README.md"};
  if (fs::is_directory(root / "docs"))
    for (const auto& e : fs::recursive_directory_iterator(root / "docs"))
      if (e.is_regular_file() && e.path().extension() == ".md") docs.push_back(e.path());
  std::sort(docs.begin() + 1, docs.end());
  return docs;
}

std::string WithoutCodeSpans(const std::string& line) {
  std::string out;
  bool code = false;
  for (char c : line) {
    if (c == '`')
      code = !code;
    else if (!code)
      out += c;
  }
  return out;
}

// Every occurrence of `what` taken out.
std::string Without(std::string text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// The lines a reader sees as text: fenced and indented code made empty, and
// code spans taken out of the rest.
std::vector<std::string> ProseLines(const std::string& text) {
  std::vector<std::string> out;
  bool fenced = false;
  for (const std::string& line : Lines(text)) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    const bool code = fenced || line.rfind("```", 0) == 0 || line.rfind("    ", 0) == 0 || line.rfind("\t", 0) == 0;
    out.push_back(code ? std::string() : WithoutCodeSpans(line));  // one line each, so that lines are counted
  }
  return out;
}

struct Link {
  bool picture = false;
  std::string target;
  int line = 0;
};

// Inline links and pictures: [text](target) and ![text](target "title").
std::vector<Link> LinksOf(const std::string& text) {
  std::vector<Link> links;
  int n = 0;
  for (const std::string& line : ProseLines(text)) {
    ++n;
    for (std::size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
      const std::size_t close = line.find(']', open);
      if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != '(') continue;
      const std::size_t end = line.find(')', close);
      if (end == std::string::npos) continue;
      std::string target = line.substr(close + 2, end - close - 2);
      target = target.substr(0, target.find(' '));
      links.push_back({open > 0 && line[open - 1] == '!', target, n});
    }
  }
  return links;
}

// A heading's anchor as GitHub makes it: lower case, punctuation but hyphens
// dropped, spaces made hyphens.
std::string Anchor(const std::string& heading) {
  std::string out;
  for (unsigned char c : heading) {
    if (std::isalnum(c))
      out += static_cast<char>(std::tolower(c));
    else if (c == ' ' || c == '-')
      out += '-';
    else if (c == '_')
      out += '_';
  }
  return out;
}

std::set<std::string> AnchorsOf(const std::string& text) {
  std::set<std::string> anchors;
  for (const std::string& line : ProseLines(text)) {
    std::size_t hashes = 0;
    while (hashes < line.size() && line[hashes] == '#') ++hashes;
    if (hashes == 0 || hashes > 6 || hashes >= line.size() || line[hashes] != ' ') continue;
    anchors.insert(Anchor(line.substr(hashes + 1)));
  }
  return anchors;
}

// A link with a scheme (https:, mailto:) leads out of the project.
bool External(const std::string& target) {
  std::size_t i = 0;
  while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' ||
                               target[i] == '.' || target[i] == '-'))
    ++i;
  return i > 0 && i < target.size() && target[i] == ':' && std::isalpha(static_cast<unsigned char>(target[0]));
}

// Width and height of a PNG file, from its header; {0, 0} when it is none.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& path) {
  const std::string bytes = ReadText(path);
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(Documents, TheReadmeAndEachDocumentOfDocsAreThere) {
  const fs::path root = test::SourceDir();
  for (const char* name : {"README.md", "docs/guide.md", "docs/behaviour.md", "docs/architecture.md",
                           "docs/performance.md"})
    EXPECT_TRUE(fs::is_regular_file(root / name)) << name;
  // The README is a first page, the detail lives in docs/.
  EXPECT_LE(Lines(ReadText(root / "README.md")).size(), 200u);
  std::set<std::string> fromReadme;
  for (const Link& l : LinksOf(ReadText(root / "README.md"))) fromReadme.insert(l.target.substr(0, l.target.find('#')));
  for (const char* doc : {"docs/guide.md", "docs/behaviour.md", "docs/architecture.md", "docs/performance.md"})
    EXPECT_TRUE(fromReadme.count(doc)) << "the README does not link " << doc;
}

TEST(Documents, EveryRelativeLinkLeadsToAFileOfTheProject) {
  const fs::path root = fs::weakly_canonical(test::SourceDir());
  int checked = 0;
  for (const fs::path& doc : Documents()) {
    const std::string text = ReadText(doc);
    const std::string name = fs::relative(doc, root).generic_string();
    for (const Link& l : LinksOf(text)) {
      if (External(l.target)) continue;
      ++checked;
      const std::size_t hash = l.target.find('#');
      const std::string file = l.target.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : l.target.substr(hash + 1);
      const fs::path to = file.empty() ? doc : fs::weakly_canonical(doc.parent_path() / file);
      const std::string where = name + ":" + std::to_string(l.line) + ": " + l.target;
      const std::string inside = fs::relative(to, root).generic_string();
      EXPECT_FALSE(inside.empty() || inside.rfind("..", 0) == 0) << where << " leads out of the project";
      if (!fs::exists(to)) {
        ADD_FAILURE() << where << " leads to no file";
        continue;
      }
      if (!anchor.empty()) {
        if (!fs::is_regular_file(to) || to.extension() != ".md")
          ADD_FAILURE() << where << " names a heading of a file that is no document";
        else
          EXPECT_TRUE(AnchorsOf(ReadText(to)).count(anchor)) << where << " names no heading there";
      }
    }
  }
  EXPECT_GT(checked, 10);
}

TEST(Documents, EveryPictureShownExistsAsAPngOfAReadableSize) {
  int pictures = 0;
  for (const fs::path& doc : Documents()) {
    for (const Link& l : LinksOf(ReadText(doc))) {
      if (!l.picture) continue;
      ++pictures;
      const fs::path file = doc.parent_path() / l.target;
      if (!fs::is_regular_file(file)) {
        ADD_FAILURE() << doc.filename() << ": " << l.target << " is missing";
        continue;
      }
      EXPECT_LE(fs::file_size(file), 400u * 1024u) << l.target;
      const auto [width, height] = PngSize(file);
      EXPECT_GE(width, 400u) << l.target;
      EXPECT_GE(height, 300u) << l.target;
    }
  }
  EXPECT_GE(pictures, 5);
}

// The README's first steps without their bold marks, and the items of the
// help's "Getting started" list, as text.
std::vector<std::string> ReadmeSteps(const std::string& readme) {
  std::vector<std::string> steps = test::ReadmeFirstSteps(readme);
  for (std::string& s : steps) s = test::Collapsed(Without(s, "**"));
  return steps;
}

std::vector<std::string> HelpSteps(const std::string& html) {
  std::vector<std::string> steps;
  const std::size_t start = html.find("<h3>Getting started</h3>");
  if (start == std::string::npos) return steps;
  const std::size_t end = html.find("</ol>", start);
  const std::string list = html.substr(start, end - start);
  for (std::size_t at = list.find("<li>"); at != std::string::npos; at = list.find("<li>", at + 1)) {
    const std::size_t stop = list.find("</li>", at);
    if (stop == std::string::npos) break;
    std::string item, raw = list.substr(at + 4, stop - at - 4);
    bool tag = false;
    for (char c : raw) {
      if (c == '<')
        tag = true;
      else if (c == '>')
        tag = false;
      else if (!tag)
        item += c;
    }
    steps.push_back(test::Collapsed(item));
  }
  return steps;
}

TEST(Documents, TheReadmesFirstStepsAreTheHelpsGettingStarted) {
  const std::vector<std::string> readme = ReadmeSteps(ReadText(test::SourceDir() / "README.md"));
  const std::vector<std::string> help = HelpSteps(FindHelpTopic(0).html);
  ASSERT_GE(readme.size(), 5u);
  EXPECT_EQ(readme, help);
}

}  // namespace
}  // namespace pel
