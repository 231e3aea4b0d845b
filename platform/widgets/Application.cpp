// TApplication over QApplication. The forms are owned here and destroyed
// before Qt itself, which goes last.
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>

#ifdef ZERDALI_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "platform/widgets/Form.h"
#include "platform/widgets/MessageBoxes.h"

namespace {

// Qt wants argc and argv that outlive the QApplication. The program takes
// no arguments: it gets its name, and the platform when we choose it.
int qtArgumentCount = 1;
char qtProgramName[] = "zerdali";
char qtPlatformOption[] = "-platform";
std::array<char, 32> qtPlatformName{};
char* qtArguments[] = {qtProgramName, qtPlatformOption, qtPlatformName.data(), nullptr};

bool Named(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

// The platform Qt is to start on, as in Initialize(); may list several,
// separated by ';', each perhaps with options after ':'.
QString PlatformToStart() {
  if (Named("QT_QPA_PLATFORM")) return qEnvironmentVariable("QT_QPA_PLATFORM");
  if (Named("DISPLAY")) return QStringLiteral("xcb");
  if (Named("WAYLAND_DISPLAY")) return QStringLiteral("wayland");
  return QString();
}

bool XServerAnswers() {
#ifdef ZERDALI_HAVE_XCB
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
#else
  return Named("DISPLAY");
#endif
}

TApplication applicationObject;

}  // namespace

TApplication* const Application = &applicationObject;

TApplication::TApplication() = default;

// Qt cannot be taken down safely once static destruction has begun, so
// this only covers a missing ShutDown() as far as it is still safe: forms.
TApplication::~TApplication() {
  if (qtApplication_) {
    while (!forms_.empty()) delete forms_.back();
    (void)qtTranslator_.release();   // both left to the end of the process
    (void)qtApplication_.release();
  }
}

void TApplication::ShutDown() {
  // Each form removes itself from forms_ while it is destroyed.
  while (!forms_.empty()) delete forms_.back();
  qtTranslator_.reset();
  qtApplication_.reset();
}

bool TApplication::DisplayAvailable() const {
  for (const QString& choice : PlatformToStart().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString name = choice.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == QLatin1String("xcb")) {
      if (XServerAnswers()) return true;
    } else if (name.startsWith(QLatin1String("wayland"))) {
      if (Named("WAYLAND_DISPLAY")) return true;
    } else {
      return true;  // offscreen, VNC, a frame buffer: no display server to reach
    }
  }
  return false;
}

void TApplication::Initialize() {
  if (qtApplication_ || QApplication::instance() != nullptr) return;
  const QByteArray platform = PlatformToStart().toLocal8Bit();
  if (!Named("QT_QPA_PLATFORM") && !platform.isEmpty() &&
      static_cast<std::size_t>(platform.size()) < qtPlatformName.size()) {
    std::copy(platform.begin(), platform.end(), qtPlatformName.begin());
    qtArgumentCount = 3;
  }
  qtApplication_ = std::make_unique<QApplication>(qtArgumentCount, qtArguments);
  // Closing the main form, not the last window, ends the loop.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallQtTranslation(QLocale::system());
}

bool TApplication::InstallQtTranslation(const QLocale& locale) {
  if (qtTranslator_) {
    QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_.reset();
  }
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  qtTranslator_ = std::move(translator);
  return true;
}

void TApplication::Run() {
  if (mainForm_ == nullptr || QApplication::instance() == nullptr) return;
  QApplication::exec();
}

void TApplication::ShowException(const Exception& error) { ShowErrorBox(error.Message()); }

std::string TApplication::Title() const {
  return TitleFromProgramPath(QCoreApplication::applicationFilePath().toStdString());
}

std::string TitleFromProgramPath(const std::string& path) {
  const QString name = QFileInfo(QString::fromStdString(path)).completeBaseName();
  if (name.isEmpty()) return std::string();
  return (name.left(1).toUpper() + name.mid(1).toLower()).toStdString();
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (const std::exception& error) {
    // Not one of ours (out of memory, say); still shown, never fatal.
    ShowErrorBox(error.what());
  }
}

void TApplication::AddForm(TForm* form) {
  forms_.push_back(form);
  if (mainForm_ == nullptr) mainForm_ = form;
}

void TApplication::RemoveForm(TForm* form) {
  std::erase(forms_, form);
  if (mainForm_ == form) mainForm_ = nullptr;
}
