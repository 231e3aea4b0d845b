// The open-file dialog's surroundings: the folder it opens in, and Qt's own
// texts in the user's language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <filesystem>
#include <optional>

#include "platform/widgets/Application.h"
#include "platform/widgets/OpenDialog.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~ScopedVariable() {
    if (previous_) {
      qputenv(name_, *previous_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> previous_;
};

TEST(OpenDialogFolder, IsTheLastNamesFolderElseThePicturesFolderElseHome) {
  TempDir home;
  const ScopedVariable homeVariable("HOME", home.Path().string());
  const ScopedVariable configVariable("XDG_CONFIG_HOME", (home.Path() / "config").string());
  const std::string pictures = (home.Path() / "Pictures").string();

  // Never the working folder, where the letter templates are.
  EXPECT_EQ(OpenDialogFolder(""), home.Path().string()) << "without a Pictures folder";
  std::filesystem::create_directory(pictures);
  EXPECT_EQ(OpenDialogFolder(""), pictures);
  EXPECT_EQ(OpenDialogFolder("/srv/sayfalar/mektup.bmp"), "/srv/sayfalar");
}

TEST(QtTranslation, QtsOwnTextsFollowTheLanguageWhereQtHasATranslation) {
  const char* const lookIn = "Look in:";  // a text of Qt's open-file dialog
  ASSERT_TRUE(Application->InstallQtTranslation(QLocale(QLocale::Turkish, QLocale::Turkey)))
      << "Qt's Turkish translation is missing (Debian package qt6-translations-l10n)";
  const QString turkish = QCoreApplication::translate("QFileDialog", lookIn);
  EXPECT_FALSE(turkish.isEmpty());
  EXPECT_NE(turkish, QString::fromLatin1(lookIn));

  // A language Qt has no translation for: back to Qt's English.
  EXPECT_FALSE(Application->InstallQtTranslation(QLocale(QLocale::Zulu, QLocale::SouthAfrica)));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", lookIn), QString::fromLatin1(lookIn));
  Application->InstallQtTranslation(QLocale::system());
}

}  // namespace
