// Our program must not define any global symbol that libXaw3d exports:
// the executable's definition would interpose on the library's own, and
// Xaw3d's widgets would then call our code with their arguments.
#include "support/xserver.h"

#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> definedSymbols(const std::vector<std::string> &nm_args) {
  std::vector<std::string> argv = {"nm", "-g", "--defined-only", "--format=posix"};
  argv.insert(argv.end(), nm_args.begin(), nm_args.end());
  CommandResult r = runCommand(argv);
  EXPECT_EQ(r.status, 0) << r.err;
  std::set<std::string> names;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, type;
    if (words >> name >> type && name.find(':') == std::string::npos) names.insert(name);
  }
  return names;
}

TEST(Symbols, NothingCollidesWithXaw3d) {
  std::set<std::string> xaw = definedSymbols({"-D", ZQ_XAW3D_LIBRARY});  // the one we link
  ASSERT_GT(xaw.size(), 100u);
  // Our own definitions are those of our libraries' objects (the
  // executable also holds copies of library data it refers to).
  std::string b = ZQ_BUILD_DIR;
  std::set<std::string> ours = definedSymbols(
      {b + "/src/base/libzq_base.a", b + "/src/document/libzq_document.a",
       b + "/src/settings/libzq_settings.a", b + "/src/jobs/libzq_jobs.a",
       b + "/src/widgets/libzq_widgets.a", b + "/src/pageview/libzq_pageview.a",
       b + "/src/viewer/libzq_viewer.a", b + "/src/menus/libzq_menus.a",
       b + "/src/dialogs/libzq_dialogs.a", b + "/src/app/libzq_app.a"});
  ASSERT_GT(ours.size(), 100u);
  for (const auto &name : ours) EXPECT_EQ(xaw.count(name), 0u) << name;
}

}  // namespace
