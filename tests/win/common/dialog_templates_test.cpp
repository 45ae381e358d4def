// Every dialog template the programs are built with gives each access key to one control: two controls
// with one key make Alt and that key pick one of them (under Wine it ticks a box instead of moving on).
#include <gtest/gtest.h>

#include "tests/support/win/dialog_template.h"

namespace karvo {
namespace {

TEST(DialogTemplates, NoTemplateGivesAnAccessKeyTwice) {
  const std::vector<int> ids = testing::DialogTemplateIds();
  ASSERT_GT(ids.size(), 20u) << "the programs' templates are linked into the test";
  for (int id : ids) {
    const std::vector<testing::TemplateControl> controls = testing::DialogTemplateControls(id);
    EXPECT_EQ(testing::AccessKeyClashes(controls), std::vector<std::string>{}) << "template " << id;
  }
}

TEST(DialogTemplates, TheAccessKeyIsTheLetterAfterASingleAmpersand) {
  const struct {
    const char* caption;
    wchar_t key;  // 0 for none
  } cases[] = {
      {"ファイル(&F)", L'F'}, {"&open", L'O'}, {"A && B", 0}, {"A && &b", L'B'}, {"plain", 0}, {"trailing&", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(testing::AccessKey(c.caption).value_or(0), c.key) << c.caption;
}

}  // namespace
}  // namespace karvo
