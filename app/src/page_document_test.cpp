#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/asset_table.h"

namespace corvane::assets {
namespace {

using Attributes = std::map<std::string, std::string>;

std::string text_of(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The <script> and <link> elements of a page, each with its attributes and, for a script, what
// stands between its tags.
struct Element {
  std::string name;
  Attributes attributes;
  std::string body;
};

std::vector<Element> scripts_and_links(const std::string& html) {
  static const std::regex element(R"(<(script|link)\b([^>]*)>(?:([^<]*)</script>)?)");
  static const std::regex attribute(R"(([a-z-]+)(?:=\"([^\"]*)\")?)");
  std::vector<Element> found;
  for (auto tag = std::sregex_iterator(html.begin(), html.end(), element);
       tag != std::sregex_iterator(); ++tag) {
    Element parsed{(*tag)[1], {}, (*tag)[3]};
    const std::string attributes = (*tag)[2];
    for (auto pair = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         pair != std::sregex_iterator(); ++pair) {
      parsed.attributes[(*pair)[1]] = (*pair)[2];
    }
    found.push_back(std::move(parsed));
  }
  return found;
}

// The page as built into the program: its one entry script, the three scripts that every window
// starts from, preloaded, and no code of its own, which the policy would refuse.
TEST(PageDocument, LoadsOneEntryScriptAndPreloadsTheSharedScripts) {
  const AssetTable& page = embedded_page();
  const auto html = page.get("/index.html");
  ASSERT_TRUE(html);
  std::vector<std::string> entries;
  std::vector<std::string> preloads;
  std::vector<std::string> style_sheets;
  for (const Element& element : scripts_and_links(text_of(*html))) {
    const Attributes& attributes = element.attributes;
    if (element.name == "script") {
      EXPECT_EQ(attributes.count("src"), 1u) << "a script without a file";
      EXPECT_EQ(element.body, "");
      EXPECT_EQ(attributes.count("crossorigin"), 1u);
      EXPECT_EQ(attributes.count("type") ? attributes.at("type") : "", "module");
      entries.push_back(attributes.count("src") ? attributes.at("src") : "");
    } else if (attributes.count("rel") && attributes.at("rel") == "modulepreload") {
      EXPECT_EQ(attributes.count("crossorigin"), 1u);
      preloads.push_back(attributes.count("href") ? attributes.at("href") : "");
    } else if (attributes.count("rel") && attributes.at("rel") == "stylesheet") {
      style_sheets.push_back(attributes.count("href") ? attributes.at("href") : "");
    }
  }
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(style_sheets.size(), 1u);
  ASSERT_EQ(preloads.size(), 3u);
  const std::vector<std::string> shared = {"/assets/core-", "/assets/platform-", "/assets/online-"};
  const auto entry = page.get(entries[0]);
  ASSERT_TRUE(entry) << entries[0];
  EXPECT_TRUE(page.get(style_sheets[0])) << style_sheets[0];
  for (size_t i = 0; i < preloads.size(); ++i) {
    EXPECT_EQ(preloads[i].rfind(shared[i], 0), 0u) << preloads[i];
    EXPECT_TRUE(preloads[i].ends_with(".js")) << preloads[i];
    EXPECT_TRUE(page.get(preloads[i])) << preloads[i] << " is not in the page";
    // The entry loads each of them with the roots, as a path relative to the page's origin.
    EXPECT_NE(text_of(*entry).find(preloads[i].substr(1)), std::string::npos) << preloads[i];
  }
}

}  // namespace
}  // namespace corvane::assets
