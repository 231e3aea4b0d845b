// Every Turkish text the user sees, in one place, as UTF-8.
#pragma once

// Captions of the main window.
inline constexpr const char* TextApplicationCaption = "Zerdali";
inline constexpr const char* TextReadButton = "Karakter Oku";
inline constexpr const char* TextLoadButton = "Dosya Yükle";
inline constexpr const char* TextAboutButton = "Program hakkında";
inline constexpr const char* TextMemoInitialLine = "Memo1";

// The about message: one line of credits.
inline constexpr const char* TextAbout = "Zerdali: basılı büyük harfleri okuyan program.";

// Image selection.
inline constexpr const char* TextOpenFilter = "Bitmap resimler (*.bmp)|*.bmp";
inline constexpr const char* TextChooseFile = "Bir dosya seçin";
inline constexpr const char* TextImageTooLarge =
    "Resmin boyutu en fazla 2000x2000 olabilir, başka bir dosya seçin.";

// A page with more separate marks than the label tables can number.
inline constexpr const char* TextTooManyMarks =
    "Resimde çok fazla ayrı işaret var, en fazla 2999 olabilir";

// Started where no window can open (no display): one line on stderr.
inline constexpr const char* TextNoDisplay =
    "Zerdali penceresini açamıyor: ekran yok (DISPLAY ya da WAYLAND_DISPLAY tanımlı değil ya da yanıt vermiyor). "
    "Resimleri pencere olmadan okumak için zerdali-read kullanın.";
