// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/messages.h"

#include "checker/counts.h"
#include "checker/exitstatus.h"
#include "checker/gift.h"

#include "checker/utf8path.h"
#include "checker/utf8text.h"

#include "quiz/cp1251.h"
#include "quiz/outofmemory.h"
#include "quiz/testbank.h"
#include "quiz/textfile.h"
#include "quiz/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace checker::messages {

namespace {

using std::to_string;

// Adds the guillemets and nothing else: no escaping, no recoding. The text has to be printable
// UTF-8 by then, so file names go through shownName and Windows-1251 bytes through visible before
// they come here.
std::string quoted(const std::string &utf8)
{
    return "«" + utf8 + "»";
}

std::string codePoint(char32_t c)
{
    // The buffer has room for the longest result, "U+" with eight hex digits and the NUL, 11
    // bytes. Four digits are a minimum width, not a limit: 0x41 gives U+0041 and 0x1D7CE gives
    // U+1D7CE.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

std::string utf8Character(char32_t c)
{
    std::string text;
    quiz::appendUtf8(text, c);
    return text;
}

// Text as a teacher can read it, the blanks and breaks that matter made visible.
std::string visibleUtf8(std::string_view utf8)
{
    // Comparing single bytes is sound in UTF-8: the marked characters are ASCII, and the bytes of
    // a longer character are 0x80 or above, so none of them can be mistaken for a Tab or a line
    // break.
    std::string text;
    for (const char c : utf8) {
        if (c == '\t')
            text += "<Tab>";
        else if (c == '\n')
            text += "<LF>";
        else if (c == '\r')
            text += "<CR>";
        else if (c == quiz::EndOfFile)
            text += "<Ctrl-Z>";
        else
            text += c;
    }
    return text;
}

// Test-file bytes, Windows-1251, as visibleUtf8 shows them; of a long text only what a
// screen could show, so a title of hundreds of megabytes costs no copy of itself.
std::string visible(std::string_view bytes)
{
    constexpr std::size_t Longest = 300; // characters, one byte each in Windows-1251
    // The length is tested on the raw bytes, before any recoding, so the cost stays bounded
    // whatever the size. A text of 300 bytes is shown whole; one of 301 loses its last byte and
    // gets the "…". Cutting at a byte can't split a character because the encoding has one byte
    // for each.
    if (bytes.size() <= Longest)
        return visibleUtf8(quiz::cp1251ToUtf8(bytes));
    return visibleUtf8(quiz::cp1251ToUtf8(bytes.substr(0, Longest))) + "…";
}

// A line saved as UTF-8 by its editor reads as the teacher wrote it only when decoded so.
bool writtenInUtf8(std::string_view bytes)
{
    // Plain ASCII is valid UTF-8 too, so validity alone says nothing; a byte from 0x80 up is
    // needed as evidence. An ASCII or empty line therefore gives false, which does no harm, since
    // both encodings read it alike. The cast matters where char is signed: without it the
    // comparison would never be true.
    return isValidUtf8(bytes) &&
           std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A key line as written, cut between characters when long.
std::string shown(const std::string &bytes)
{
    constexpr std::size_t Longest = 60;
    // The encoding is chosen before the cut, so that the limit below counts characters and not
    // bytes. A Cyrillic letter takes two bytes in UTF-8.
    const auto utf8 = writtenInUtf8(bytes) ? bytes : quiz::cp1251ToUtf8(bytes);
    std::string_view rest = utf8;
    // Moves rest forward one character at a time; what it has passed is the part to show. For 70
    // Cyrillic letters (140 bytes) it stops after 60 with 20 bytes left, so the first 120 bytes
    // are printed.
    for (std::size_t characters = 0; !rest.empty() && characters < Longest; ++characters)
        rest.remove_prefix(quiz::decodeUtf8(rest).length);
    // The markers are put in after the cut, so a Tab counts as one character of the 60 although it
    // prints as five. The "…" appears only when something was left over, and it stands inside the
    // quotes.
    return quoted(visibleUtf8(std::string_view(utf8).substr(0, utf8.size() - rest.size())) + (rest.empty() ? "" : "…"));
}

// The first digit of another script (Arabic-Indic, fullwidth, ...) in a UTF-8 line, which an
// editor shows as a digit and the program does not read as one.
std::optional<char32_t> otherDigit(std::string_view bytes)
{
    // The zeros of the Unicode decimal digit runs past ASCII; each run is ten long.
    static constexpr char32_t Zeros[] = {
        0x0660, 0x06F0, 0x07C0, 0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6, 0x0C66, 0x0CE6,
        0x0D66, 0x0DE6, 0x0E50, 0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810, 0x1946, 0x19D0,
        0x1A80, 0x1A90, 0x1B50, 0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900, 0xA9D0, 0xA9F0,
        0xAA50, 0xABF0, 0xFF10, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6,
    };
    // The loop ends only if decodeUtf8 gives a length of at least 1 for text that is not empty;
    // shownName depends on the same.
    while (!bytes.empty()) {
        const auto decoded = quiz::decodeUtf8(bytes);
        // A code point is a digit of a run when it lies from the run's zero to zero + 9: U+0663
        // falls in 0x0660 to 0x0669 and is returned. ASCII digits are in none of the runs, so an
        // ordinary "3" is passed over.
        if (std::any_of(std::begin(Zeros), std::end(Zeros),
                        [c = decoded.codePoint](char32_t zero) { return c >= zero && c < zero + 10; }))
            return decoded.codePoint;
        bytes.remove_prefix(decoded.length);
    }
    return std::nullopt;
}

std::string keyNotANumber(const std::string &bytes)
{
    std::string text = shown(bytes) + " — не число";
    // Digits of other scripts are looked for only in a line that is really UTF-8. Windows-1251 has
    // no such digits, and decoding its bytes as UTF-8 could only mislead. When none is found the
    // message just says that the text is no number.
    if (const auto digit = writtenInUtf8(bytes) ? otherDigit(bytes) : std::nullopt) {
        text += ": " + quoted(utf8Character(*digit)) + " (" + codePoint(*digit) +
                ") — цифра іншого письма, а програма читає лише цифри 0–9";
    }
    return text + "; ключ має бути числом від 1 до 5";
}

std::string questions(std::int32_t n)
{
    return questionsCounted(n);
}

std::string lines(std::int32_t n)
{
    // Ukrainian needs three noun forms, as in 1 рядок, 2 рядки, 5 рядків, and counted takes them
    // in that order.
    return counted(n, "рядок", "рядки", "рядків");
}

std::string range(std::int32_t first, std::int32_t last)
{
    // Both ends are included: (8, 10) gives "8–10" and (8, 8) gives just "8". The order of the
    // ends is not checked, so first must not be greater than last.
    return first == last ? to_string(first) : to_string(first) + "–" + to_string(last);
}

std::string hexBytes(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        // The longest piece is a blank, "0x", two digits and the NUL, six bytes.
        char hex[8];
        // The blank goes before a byte only when something is already written, so D0 9F becomes
        // "0xD0 0x9F" with none at the ends. The cast to unsigned char keeps a byte such as D0
        // from being widened as a negative number and printed as FFFFFFD0.
        std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ", static_cast<unsigned char>(c));
        text += hex;
    }
    return text;
}

// A name as the terminal can show it: bytes that are no UTF-8 are written as \xD2.
std::string shownName(std::string_view bytes)
{
    std::string text;
    while (!bytes.empty()) {
        // The name is taken apart one decoded step at a time, so a single bad byte doesn't spoil
        // the readable characters around it.
        const auto decoded = quiz::decodeUtf8(bytes);
        if (decoded.valid) {
            text += bytes.substr(0, decoded.length);
        } else {
            // A bad step may cover several bytes, and each is written out, so nothing of the name
            // is lost. The name F2 E5 F1 F2 comes out as \xF2\xE5\xF1\xF2. The result is valid
            // UTF-8, and a second pass through this function leaves it unchanged.
            for (const char c : bytes.substr(0, decoded.length)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                text += hex;
            }
        }
        bytes.remove_prefix(decoded.length);
    }
    return text;
}

std::string shownPath(const std::filesystem::path &path)
{
    return shownName(utf8Of(path));
}

// A name that is no UTF-8, as Windows-1251 reads it: most often what the teacher typed.
std::string asWindowsName(const std::string &bytes)
{
    return quoted(quiz::cp1251ToUtf8(bytes));
}

} // namespace

std::string location(const std::string &file, std::int32_t line, std::int32_t lastLine)
{
    if (line == 0)
        return shownName(file);
    return shownName(file) + (line == lastLine ? ", рядок " : ", рядки ") + range(line, lastLine);
}

// Says what is wrong but not where; the place comes from location, which draftFinding and
// exportRefused put in front. What f.number and f.text hold depends on the fault: the number may
// be a limit, a key, a count of questions, a character's position or another line. A new fault has
// to be read here in the same sense in which the checker fills it in.
std::string finding(const Finding &f)
{
    const auto n = f.number;
    switch (f.fault) {
    case Fault::CannotRead:
        return "файл не вдалося прочитати (" + quoted(f.text) + ")";
    case Fault::TooManyLines: {
        // Here n is the limit in lines of the file named. A file that is neither the key file nor
        // the question file is taken to hold the answers, and its text also spells out the
        // product, so for it n must equal ChoicesPerQuestion times MaxQuestions or the sentence
        // contradicts itself.
        const auto what = f.file == quiz::KeyFile ? to_string(n) + " ключів"
                          : f.file == quiz::QuestionFile
                              ? to_string(n) + " питань"
                              : to_string(n) + " рядків відповідей (по " + to_string(quiz::ChoicesPerQuestion) +
                                    " на кожне з " + to_string(quiz::MaxQuestions) + " питань)";
        return "програма бере не більше " + what + ", а тут рядки понад " + to_string(n) +
               "; через це вона відмовиться від усього файлу";
    }
    case Fault::KeyNotANumber:
        return keyNotANumber(f.text);
    case Fault::KeyBlanks:
        // The key goes through shown so that a Tab beside the number can be seen: a Tab and a 3
        // print as «<Tab>3».
        return "пробіл або табуляція біля числа: " + shown(f.text) + "; програма не прочитає такий ключ";
    case Fault::KeyEmpty:
        return "порожній рядок серед ключів";
    case Fault::KeyEmptyAtEnd:
        return "порожній рядок у кінці файлу (зайвий перехід на новий рядок після останнього ключа)";
    case Fault::EmptyQuestion:
        return "порожній рядок серед питань";
    case Fault::KeyOutOfRange:
        return "ключ " + to_string(n) + " не від 1 до 5: на це питання жодна відповідь не буде правильною";
    case Fault::KeyMissing: {
        auto text =
            f.line == f.lastLine
                ? "немає ключа до питання " + to_string(f.line) + ": на нього жодна відповідь не буде правильною"
                : "немає ключів до питань " + range(f.line, f.lastLine) + ": на них жодна відповідь не буде правильною";
        // The longer text promises a list of questions with their keys below it. Code that prints
        // this finding must therefore print the asRead lines after it whenever mayHaveShifted is
        // true, and must not when it is false.
        if (!mayHaveShifted(f))
            return text;
        return text + ". Якщо ключ пропущено посередині файлу, то ключі всіх питань після пропуску зсунуті й "
                      "позначають правильними не ті варіанти, а ключі, дописані в кінець файлу, цього не виправлять. "
                      "Нижче кожне питання з ключем і варіантом, який той позначає: знайдіть перше, де ключ "
                      "неправильний, і вставте пропущений ключ перед ним";
    }
    case Fault::KeyExtra:
        return "зайві ключі: у тесті лише " + questions(n);
    case Fault::KeyLeadingSpaces:
        return "пробіли перед числом: " + shown(f.text) + "; програма прочитає ключ, але краще їх прибрати";
    case Fault::AnswersMissing:
        // As with missing keys, mayHaveShifted decides between a plain statement and the advice
        // that announces the list made by asRead. Both texts work out the lines needed from the n
        // questions, n times ChoicesPerQuestion.
        if (!mayHaveShifted(f))
            return "бракує рядків відповідей: на " + questions(n) + " потрібно " + lines(n * quiz::ChoicesPerQuestion) +
                   "; кнопки без варіанта будуть порожні";
        return "бракує рядків відповідей: на " + questions(n) + " потрібно " + lines(n * quiz::ChoicesPerQuestion) +
               ", а є " + to_string(f.line - 1) +
               ". Якщо рядок пропущено посередині файлу, то в кожному питанні після пропуску варіанти зсунуті, і "
               "ключ позначає правильним не той варіант, а рядки, дописані в кінець файлу, цього не виправлять. "
               "Нижче кожне питання з варіантами, як їх прочитає програма: знайдіть перше, чиї варіанти не пасують "
               "до нього, і вставте пропущений рядок там";
    case Fault::AnswersExtra:
        return "зайві рядки відповідей: на " + questions(n) + " потрібно лише " + lines(n * quiz::ChoicesPerQuestion);
    case Fault::Utf8Text:
        return "текст у кодуванні UTF-8, а програма читає Windows-1251 і покаже незрозумілі символи";
    case Fault::Utf8Damaged:
        return "пошкоджений UTF-8: символ " + to_string(n) + " (байти " + hexBytes(f.text) +
               ") — не символ UTF-8, тож рядок не перекодувати; програма покаже його незрозумілими символами";
    case Fault::Windows1251AmongUtf8:
        return "рядок у Windows-1251, а решта файлу — в UTF-8: файл записано у двох кодуваннях (у виправленій копії "
               "тесту буде перекодовано лише рядки в UTF-8)";
    case Fault::Utf16Text:
        return "файл у кодуванні UTF-16 (" + f.text +
               "), а програма читає Windows-1251 і не прочитає з нього жодного рядка як слід; збережіть "
               "файл у Windows-1251 (ANSI) або запишіть виправлену копію тесту";
    case Fault::UnshownByte: {
        // The cast gives the byte its value from 0 to 255; as a signed char 0x98 would be negative
        // and the comparison below would fail.
        const auto byte = static_cast<unsigned char>(f.text.empty() ? 0 : f.text[0]);
        const auto what = "символ " + to_string(n) + ": байт " + hexBytes(f.text);
        // 0x98 is the one position that Windows-1251 leaves unassigned, so it is no control
        // character and gets a text of its own. Any other byte that comes with this fault is
        // described as a control character, and 0x00 is named NUL as well.
        if (byte == 0x98)
            return what + ", якого немає у Windows-1251: програма покаже замість нього квадратик";
        return what + (byte == 0 ? " (NUL)" : "") +
               " — керівний символ: програма покаже замість нього квадратик або нічого";
    }
    case Fault::LoneLineFeed:
        // n is how many such line feeds there are, not a position, since one long line can hold
        // many of them.
        return "символ LF без CR перед ним (разів: " + to_string(n) +
               "): програма не закінчує на ньому рядок, тож усе це для неї один рядок";
    case Fault::BlankQuestion:
        return "питання із самих пробілів чи табуляцій: учень побачить порожнє питання";
    case Fault::BlankChoice:
        return "варіант відповіді із самих пробілів чи табуляцій: кнопка буде без тексту";
    case Fault::DuplicateQuestion:
        // n is the line of the other question with the same text; the line of this one is given by
        // location.
        return "таке саме питання вже є в рядку " + to_string(n);
    case Fault::NoQuestions:
        return "немає жодного питання: тестування неможливе";
    case Fault::TextAfterEndMark:
        return "символ Ctrl-Z (0x1A): на ньому програма закінчує файл, тож усього, що після нього, не прочитає";
    case Fault::FolderNameNotUtf8:
        // The name is given twice: once with its bytes as escapes, which is how it can be matched
        // on disk, and once as Windows-1251 reads it. The byte D2 appears as \xD2 first and as «Т»
        // after.
        return "назва теки " + quoted(shownName(f.text)) + " записана не в UTF-8 (у Windows-1251 це " +
               asWindowsName(f.text) +
               "): вікно вибору файлу програми такої теки не покаже, і тест відкриється, лише якщо запустити "
               "програму в самій теці й набрати назву файлу .tst. Перейменуйте теку або запишіть виправлену "
               "копію тесту в теку з назвою в UTF-8";
    case Fault::TitleNameNotUtf8:
        // The Windows-1251 reading serves both as an explanation and as the new name that the
        // teacher is told to use.
        return "назва файлу записана не в UTF-8 (у Windows-1251 це " + asWindowsName(f.text) +
               "): програма не зможе відкрити цей файл. Перейменуйте його на " + asWindowsName(f.text) +
               " або запишіть виправлену копію тесту: у ній файл матиме цю назву";
    }
    // The switch has no default, so a compiler that checks switches over enums can point out a
    // fault without a text. A value that matches no case ends here and gives an empty string.
    return {};
}

// Shows one question as the program will pair it with its key or choices, so that the teacher can
// find where a shift begins. These are the lines announced by the long texts of finding for
// missing keys and answers.
std::string asRead(const QuestionAsRead &question, Fault fault)
{
    // The texts in QuestionAsRead are taken as UTF-8 already, so they go through visibleUtf8;
    // visible would recode them a second time and garble them.
    auto text = "питання " + to_string(question.number) + " " + quoted(visibleUtf8(question.text)) + ": ";
    // For missing keys the choice that the key marks is enough to judge by. Any other fault falls
    // through to the full list of choices.
    if (fault == Fault::KeyMissing) {
        if (!question.key)
            return text + "ключа немає";
        const auto key = *question.key;
        // This test has to come before the lookup below. Keys count from 1 and the array from 0,
        // so key 3 reads choices[2], while a key of 0 or one above the last choice would read
        // outside the array.
        if (key < 1 || key > quiz::ChoicesPerQuestion)
            return text + "ключ " + to_string(key) + " — такого варіанта немає";
        return text + "ключ " + to_string(key) + " — " +
               quoted(visibleUtf8(question.choices[static_cast<std::size_t>(key - 1)]));
    }
    // Choices are numbered from 1, as keys are, giving a list such as: 1 «так», 2 «ні».
    for (std::size_t c = 0; c < question.choices.size(); ++c)
        text += (c == 0 ? "" : ", ") + to_string(c + 1) + " " + quoted(visibleUtf8(question.choices[c]));
    return text;
}

std::string draftPlace(const DraftFinding &f)
{
    const auto &place = f.place;
    // The max covers a finding about a single question, whose lastQuestion is lower than its own
    // number. Question 4 with lastQuestion 0 gives "4"; with lastQuestion 6 it gives "4–6". Fields
    // that are not about a question leave this string unused.
    const auto questionRange = "питання " + range(place.question, std::max(place.question, f.lastQuestion));
    std::string text;
    switch (place.field) {
    case Field::Title:
        text = "назва тесту";
        break;
    case Field::SecondLine:
        text = "другий рядок";
        break;
    case Field::Text:
        text = questionRange;
        break;
    case Field::Choice:
        // Choice 0 means the choices of the question together; from 1 up it is one of them.
        text = questionRange + (place.choice == 0 ? ", варіанти" : ", варіант " + to_string(place.choice));
        break;
    case Field::Key:
        text = questionRange + ", правильний варіант";
        break;
    case Field::Test:
        text = "тест";
        break;
    }
    // Position 0 means that the finding is about the whole field, so no character is named.
    return f.position == 0 ? text : text + ", символ " + to_string(f.position);
}

std::string draftFinding(const DraftFinding &f)
{
    // Built for every fault, though only some of the texts use it; for a finding without a
    // character it is just an empty pair of quotes.
    const auto character = quoted(visibleUtf8(f.character));
    switch (f.fault) {
    case DraftFault::Uncodable: {
        // Damaged bytes are sorted out first because they have no code point to name. They are
        // shown in hex, and no replacement is offered.
        if (!isValidUtf8(f.character))
            return "байти " + hexBytes(f.character) + " — не символ UTF-8; приберіть їх";
        const auto what = "символ " + character + " (" + codePoint(quiz::decodeUtf8(f.character).codePoint) +
                          ") не має форми у Windows-1251, і програма показала б замість нього «?»";
        // nearForm is optional: with one, the text offers it as the replacement; without one, it
        // leaves the choice to the teacher.
        return what + (f.nearForm ? "; замініть його на " + quoted(*f.nearForm) : "; замініть його чи приберіть");
    }
    case DraftFault::LineBreak:
        return "перехід на новий рядок: у файлі кожен текст — один рядок, і все після переходу стало б "
               "наступними рядками; приберіть його";
    case DraftFault::EndMark:
        return "символ Ctrl-Z (0x1A): на ньому програма закінчує файл і не прочитала б усього, що після нього";
    case DraftFault::Unshown:
        // The draft holds UTF-8 but the warning is about the saved file, so the character is
        // recoded first. The byte shown is then the one that the file would hold.
        return "керівний символ (байт " + hexBytes(quiz::utf8ToCp1251(f.character)) +
               "): програма покаже замість нього квадратик або нічого";
    case DraftFault::EmptyQuestion:
        return "порожнє питання: з ним програма не завантажить тест";
    case DraftFault::BlankQuestion:
        return "питання із самих пробілів чи табуляцій: учень побачить порожнє питання";
    case DraftFault::EmptyChoice:
        return "порожній варіант: кнопка буде без тексту";
    case DraftFault::BlankChoice:
        return "варіант із самих пробілів чи табуляцій: кнопка буде без тексту";
    case DraftFault::DuplicateQuestion:
        return "таке саме питання вже є: питання " + to_string(f.number);
    case DraftFault::KeyOutOfRange:
        // Number 0 means that no right choice has been picked. Any other number is a key that
        // points past the choices, and it is repeated in the text.
        if (f.number == 0)
            return "правильний варіант не вибрано: на це питання жодна відповідь не буде правильною";
        return "у ключі варіант " + to_string(f.number) + ", а їх лише " + to_string(quiz::ChoicesPerQuestion) +
               ": на це питання жодна відповідь не буде правильною; виберіть правильний";
    case DraftFault::TooManyQuestions:
        return "програма бере не більше " + to_string(f.number) +
               " питань: з довшим файлом питань вона не "
               "завантажить тест";
    case DraftFault::NoQuestions:
        return "немає жодного питання: тестування неможливе";
    case DraftFault::MnemonicInFile:
        // An empty character means that the «&» was the last thing in the text, with nothing after
        // it to underline. Otherwise the character is the one that follows the «&».
        if (f.character.empty())
            return "у файлі текст закінчується знаком «&», якого учень не бачить; у збереженому тесті його не буде";
        return "у файлі перед " + character + " стоїть «&»: учень бачить " + character +
               " підкресленим, а самого «&» не бачить; у збереженому тесті «&» не буде";
    case DraftFault::ChoicesMayBeShifted:
        // The std::string around the first piece is needed because + doesn't join two string
        // literals; the key text below starts in the same way.
        return std::string("у ") + quiz::AnswerFile +
               " бракує рядків: якщо рядок пропущено перед цим питанням чи серед його варіантів, то ці "
               "варіанти зсунуті (частина з них — сусіднього питання); перевірте їх";
    case DraftFault::KeyMayBeShifted:
        return std::string("у ") + quiz::KeyFile +
               " бракує ключів: якщо ключ пропущено перед цим питанням, то його ключ зсунутий і позначає не той "
               "варіант; перевірте його";
    case DraftFault::InFile:
        // This fault carries a finding about a file on disk, and the words are taken from finding
        // and location so that both reports say the same. The test guards the dereferences below:
        // without a finding there is nothing to tell, and the result is empty.
        if (!f.file)
            return {};
        return location(f.file->file, f.file->line, f.file->lastLine) + ": " + finding(*f.file);
    }
    return {};
}

std::string change(const Change &c)
{
    switch (c.kind) {
    case ChangeKind::Recoded:
        return "перекодовано з UTF-8 у Windows-1251";
    case ChangeKind::RecodedFromUtf16:
        return "перекодовано з UTF-16 у Windows-1251";
    case ChangeKind::LineEndFromLf:
        return "кінець рядка LF замінено на CR LF";
    case ChangeKind::LineEndFromCr:
        return "кінець рядка CR замінено на CR LF";
    case ChangeKind::KeyBlanksRemoved:
        // Both sides pass through shown, so a removed Tab is visible in the old key, as in
        // «<Tab>3» → «3». A blank stays a blank inside the quotes.
        return "прибрано пробіли біля ключа: " + shown(c.before) + " → " + shown(c.after);
    case ChangeKind::EmptyKeyLineRemoved:
        return "вилучено порожній рядок у кінці файлу";
    case ChangeKind::TitleFileRenamed:
        return "назву не в UTF-8 замінено на " + quoted(c.after);
    }
    return {};
}

std::string testHeading(const std::filesystem::path &titleFile)
{
    return "Тест: " + shownPath(titleFile);
}

std::string titleShown(const quiz::LoadReport &load)
{
    // The order of the tests matters: a file that could not be read has no lines either, and must
    // be reported as unread and not as empty.
    if (!load.titleRead)
        return "Назва тесту: не буде показана (файл назви не прочитано)";
    if (!load.titleHadLines)
        return "Назва тесту: порожня (у файлі назви немає рядків)";
    // The title is still raw file bytes here, hence visible, which also limits its length.
    return "Назва тесту: " + quoted(visible(load.title));
}

std::string countShown(const quiz::LoadReport &load)
{
    // The count is given only if loading gets as far as counting the questions. Otherwise the text
    // says what will stand in that place.
    if (load.questionsCounted)
        return "Кількість питань: " + to_string(load.questionCount);
    std::string text = "Кількість питань: не буде показана, завантаження зупиниться раніше";
    // The second line of the title file is mentioned only if it exists and is not empty; in other
    // cases the sentence ends with the count not being shown.
    if (load.titleHadLines && !load.secondCaption.empty())
        text += "; на її місці буде другий рядок файлу назви " + quoted(visible(load.secondCaption));
    return text;
}

// Turns the exit status of a check into the closing line, with the code repeated at its end. Only
// Clean and WarningsOnly have their own cases; any other status is told as a test that will not
// load, so a status that means something else must not be passed in.
std::string summary(int exitStatus, bool namesUnreachable)
{
    const std::string code = " (код виходу " + to_string(exitStatus) + ").";
    switch (exitStatus) {
    case Clean:
        return "Підсумок: тест готовий" + code;
    case WarningsOnly:
        // The flag counts only together with WarningsOnly. With Clean it is ignored, so a name
        // that cannot be reached must already have raised the status to warnings.
        if (namesUnreachable)
            return "Підсумок: тест не готовий: через назви не в UTF-8 програма може його не відкрити" + code;
        return "Підсумок: тест завантажиться, але має вади" + code;
    default:
        return "Підсумок: тест не завантажиться" + code;
    }
}

std::string fixHeading(const std::filesystem::path &outDir)
{
    return "Виправлена копія: " + shownPath(outDir);
}

std::string notCopied(const std::string &file)
{
    return "Не скопійовано (файл не вдалося прочитати): " + shownName(file);
}

std::string uncodable(const UncodableAt &at)
{
    const auto &c = at.character;
    // Passing the line as both first and last makes location use the singular; the column then
    // counts the character within that line.
    const auto where = location(at.file, at.line, at.line) + ", символ " + to_string(c.column) + ": ";
    // Malformed bytes stand for no character, so they are given in hex and neither quoted nor
    // named by a code point.
    if (c.malformed)
        return where + "байти " + hexBytes(c.character) +
               " — не символ UTF-8 (пошкоджений UTF-8); виправте рядок вручну";
    return where + quoted(c.character) + " (" + codePoint(c.codePoint) + ") не має форми у Windows-1251";
}

std::string stillUtf8(const std::string &file)
{
    return shownName(file) + ": і перекодований у Windows-1251, текст знову читається як UTF-8 (можливо, його "
                             "вже перекодовували двічі); виправте файл вручну";
}

std::string titleUnreadable(const std::string &readError)
{
    return "файл назви не вдалося прочитати (" + quoted(readError) + ")";
}

// Puts an errno value into words. The symbolic name follows in brackets, as in "немає дозволу
// (EACCES)", so that a helper can look it up.
std::string systemReason(int systemError)
{
    // EDQUOT has its row under #ifdef because not every platform defines it. The other constants
    // are used without a test, so a new row needs either a constant found on every supported
    // platform or a guard of the same kind.
    struct Reason {
        int error;
        const char *name;
        const char *text;
    };
    // The reasons a teacher meets when a copy cannot be written, in their words.
    static constexpr Reason Reasons[] = {
        {ENOSPC, "ENOSPC", "на диску немає вільного місця"},
#ifdef EDQUOT
        {EDQUOT, "EDQUOT", "вичерпано дискову квоту користувача"},
#endif
        {EFBIG, "EFBIG", "файл завеликий для цього диска чи для обмежень системи"},
        {EACCES, "EACCES", "немає дозволу"},
        {EPERM, "EPERM", "дію не дозволено"},
        {EROFS, "EROFS", "диск лише для читання"},
        {EEXIST, "EEXIST", "такий файл або тека вже існує"},
        {ENOTEMPTY, "ENOTEMPTY", "тека не порожня"},
        {ENOENT, "ENOENT", "немає такого файлу чи теки"},
        {ENOTDIR, "ENOTDIR", "частина шляху — не тека"},
        {EISDIR, "EISDIR", "це тека"},
        {ENAMETOOLONG, "ENAMETOOLONG", "задовга назва"},
        {ELOOP, "ELOOP", "забагато символьних посилань у шляху"},
        {EIO, "EIO", "помилка введення-виведення: диск несправний або від'єднаний"},
        {EBUSY, "EBUSY", "тека зайнята (можливо, це точка монтування)"},
        {EXDEV, "EXDEV", "інший диск"},
        {EMFILE, "EMFILE", "забагато відкритих файлів"},
        {ENFILE, "ENFILE", "забагато відкритих файлів у системі"},
        {ENOMEM, "ENOMEM", "недостатньо пам'яті"},
        {EMLINK, "EMLINK", "у теці забагато тек"},
    };
    // The first row that matches wins, so two constants that share a number on some platform do no
    // harm here, where they would not compile as cases of one switch. A number in no row falls
    // through to the plain text with the number in it.
    for (const auto &reason : Reasons) {
        if (reason.error == systemError)
            return std::string(reason.text) + " (" + reason.name + ")";
    }
    return "системна помилка " + to_string(systemError);
}

std::string copyRefused(const CopyOutcome &outcome, const std::filesystem::path &outDir)
{
    using Refusal = CopyOutcome::Refusal;
    const auto folder = quoted(shownPath(outDir));
    // A lambda, so the reason is worked out only in the cases that report a failed system call. In
    // the other refusals systemError has no part in the text.
    const auto because = [&outcome] {
        return quoted(shownName(outcome.path)) + ": " + systemReason(outcome.systemError);
    };
    switch (outcome.refusal) {
    case Refusal::IsSourceFolder:
        return folder + " — це тека самого тесту; виправлену копію пишуть у нову теку";
    case Refusal::NotAFolder:
        return folder + " — це файл, а не тека";
    case Refusal::NotEmpty:
        return "тека " + folder + " уже існує і не порожня";
    case Refusal::Exists:
        return folder + " уже існує; запис іде лише в нову теку чи новий файл, нічого наявного не змінено";
    case Refusal::NameNotUtf8:
        return "у шляху " + folder +
               " є назва не в UTF-8: програма не знайде там тесту; виберіть для копії назву в UTF-8";
    case Refusal::HoldsSourceFile:
        // The path here is a file inside the copy, not the folder that was asked for; several
        // refusals below use both, the folder from outDir and the file from outcome.path.
        return "у копії " + quoted(shownName(outcome.path)) +
               " опинився файл самого тесту (жорстке посилання); копію прибрано";
    case Refusal::CannotCreate:
        return "не вдалося створити " + because();
    case Refusal::CannotWrite:
        return "не вдалося записати " + because() + "; нічого з копії не залишено";
    case Refusal::CannotFinish:
        return "не вдалося поставити готову копію на місце " + because() + "; нічого з копії не залишено";
    case Refusal::NamesAFolder:
        return folder + " закінчується на «/», тобто це назва теки, а потрібна назва нового файлу (без «/» у кінці)";
    case Refusal::IsAFolder:
        return folder + " — це тека, а потрібна назва нового файлу";
    case Refusal::SameNameTwice:
        return "файл назви тесту зветься так само, як файл даних " + quoted(shownName(outcome.path)) +
               ": у копії двох файлів з однією назвою не буде; дайте файлу назви назву з розширенням .tst";
    case Refusal::ChangesTest:
        return folder + " лежить у теці самого тесту, а файл " + quoted(shownName(outcome.path)) +
               " там змінив би, як програма відкриває тест (другий файл .tst або файл даних kod.txt, vop.txt чи "
               "otv.txt); виберіть іншу теку або назву";
    case Refusal::Interrupted:
        return "запис перервано сигналом; нічого з копії не залишено";
    case Refusal::None:
        break;
    }
    // Reached for Refusal::None: an outcome without a refusal has no text, so ask for one only
    // after looking at the refusal.
    return {};
}

namespace {

std::string ofTest(const std::string &titleName)
{
    // Without a known title name the sentence speaks of the test in general and doesn't print an
    // empty pair of quotes.
    return titleName.empty() ? "тесту" : "тесту " + quoted(shownName(titleName));
}

std::string becauseOf(const std::string &name, int systemError)
{
    // The name is optional, so that a failure tied to no single file gives just the reason,
    // without a stray colon in front.
    return (name.empty() ? std::string() : quoted(shownName(name)) + ": ") + systemReason(systemError);
}

} // namespace

std::string recoveryTold(const Recovery &recovery)
{
    using Found = Recovery::Found;
    // The opening words are shared by the three texts below, each of which goes on from "save";
    // changing them changes all three sentences.
    const std::string save = "Попереднє збереження " + ofTest(recovery.titleName);
    switch (recovery.found) {
    case Found::OldKept:
        return save + " перервалося раніше, ніж було замінено хоч один файл; тест такий, яким був до нього.";
    case Found::NewFinished:
        return save + " перервалося посередині; його завершено: у теці нова версія тесту, уся.";
    case Found::CannotFinish:
        return save + " перервалося, а завершити його не вдалося (" + becauseOf(recovery.path, recovery.systemError) +
               "). Доки цього не виправлено, тека не відкривається як тест; нові файли лежать у прихованій "
               "теці .kvartol-save у ній.";
    // Nothing found gives an empty string. saveTold tests for this before it adds its separating
    // blank.
    case Found::Nothing:
        break;
    }
    return {};
}

std::string saveTold(const SaveOutcome &outcome)
{
    using Result = SaveOutcome::Result;
    // An earlier save that was interrupted is settled before the new one, so it is told first.
    // RecoveryFailed is kept out because its own case below already includes recoveryTold, and the
    // same sentence would appear twice.
    if (outcome.result != Result::RecoveryFailed && outcome.recovered.found != Recovery::Found::Nothing) {
        SaveOutcome alone = outcome;
        // Clearing the recovery in the copy is what ends the recursion. A default Recovery must
        // have Found::Nothing; with another default this call would repeat without end.
        alone.recovered = {};
        return recoveryTold(outcome.recovered) + " " + saveTold(alone);
    }
    // Worked out for every result, though only NotWritten and Unfinished put it into their text.
    const std::string because = becauseOf(outcome.path, outcome.systemError);
    switch (outcome.result) {
    case Result::Saved: {
        std::string names;
        for (const auto &name : outcome.written)
            names += (names.empty() ? "" : ", ") + quoted(shownName(name));
        return "Тест збережено; записано " + names + ".";
    }
    case Result::Unchanged:
        return "Змін немає: файли тесту вже такі, нічого не записано.";
    case Result::BadTitleName:
        // For this result outcome.path holds the title name that was refused, not a file that
        // failed.
        return quoted(shownName(outcome.path)) +
               " не може бути назвою файлу назви тесту; дайте йому назву з розширенням .tst.";
    case Result::NotWritten:
        return "Тест не збережено (" + because + "); файли в теці такі, як були.";
    case Result::Unfinished:
        return "Тест збережено не до кінця (" + because +
               "). Поки що тека не відкривається як тест; збереження завершиться, коли тест відкриють або "
               "збережуть знову.";
    case Result::Interrupted:
        return "Збереження перервано сигналом; файли в теці такі, як були.";
    case Result::RecoveryFailed:
        return recoveryTold(outcome.recovered) + " Тест не збережено.";
    }
    return {};
}

// Gives the text for one problem in an Aiken file, nearly always with its place in front. As with
// finding, the meaning of p.number follows from the kind: a count of choices or lines, a limit,
// the code of a letter, or the code of a control character.
std::string aikenProblem(const std::string &file, const AikenProblem &p)
{
    using Kind = AikenProblem::Kind;
    const auto where = location(file, p.line, p.line) + ": ";
    switch (p.kind) {
    case Kind::ChoiceCount:
        return where + "у питання " + to_string(p.number) +
               " варіантів (A., B., ...), а програма показує рівно 5: від A до E";
    case Kind::NoAnswer:
        return where + "питання без рядка «ANSWER: » з літерою правильного варіанта після своїх варіантів";
    case Kind::UnknownAnswer:
        return where + "після «ANSWER:» стоїть " + quoted(p.text) +
               ", а має стояти одна з літер варіантів цього питання: A, B, C, D або E";
    case Kind::AnswerMisspelt:
        return where + quoted(p.text) + ": рядок відповіді пишуть так: «ANSWER: B» (великими латинськими літерами)";
    case Kind::AnswerWithoutQuestion:
        return where + "рядок «ANSWER:» без питання перед ним";
    case Kind::ChoiceWithoutQuestion:
        return where + "рядок починається латинською великою літерою " + quoted(p.text) +
               " з крапкою чи дужкою, тож Moodle читає його як варіант, а питання перед ним немає; "
               "якщо це текст питання, почніть його інакше";
    case Kind::WrongLetter:
        // p.number is the code of the expected letter, so 67 prints as "C". The conversion to char
        // is needed, or the number itself would be asked for as text.
        return where + "тут має бути варіант " + std::string(1, static_cast<char>(p.number)) +
               " (варіанти йдуть по порядку: A, B, C, D, E)";
    case Kind::CyrillicLetter:
        return where + "варіант позначено кириличною літерою " + quoted(p.text) +
               "; пишіть латинські A, B, C, D, E і після літери крапку або дужку та пробіл";
    case Kind::LookAlikeLetter:
        // p.text is the Cyrillic letter found and p.number the code of the Latin one that belongs
        // there. A Cyrillic «В» comes with 66 and is answered with «B».
        return where + "кирилична літера " + quoted(p.text) + " замість латинської " +
               quoted(std::string(1, static_cast<char>(p.number))) +
               ": на вигляд однакові, але Moodle читає лише латинські A, B, C, D, E";
    case Kind::NoBreakSpace:
        return where + "після " + quoted(p.text) +
               " стоїть нерозривний пробіл (U+00A0), а не звичайний, і Moodle узяв би його в текст варіанта; "
               "поставте звичайний пробіл";
    case Kind::EmptyChoice:
        return where + "варіант без тексту";
    case Kind::QuestionTwoLines:
        return where + "питання має займати один рядок, а тут його продовження (або бракує варіантів A.–E.)";
    case Kind::TooManyQuestions:
        return where + "питань більше, ніж бере програма (не більше " + to_string(p.number) + ")";
    case Kind::Uncodable: {
        const auto &c = p.character;
        const auto what = quoted(c.character) + " (" + codePoint(c.codePoint) + ") не має форми у Windows-1251";
        if (p.line == 0)
            return "назва чи другий рядок тесту " + quoted(p.text) + ": символ " + what;
        return where + "символ " + to_string(c.column) + ": " + what + "; замініть його";
    }
    case Kind::Utf8Damaged:
        return where + "пошкоджений UTF-8: символ " + to_string(p.character.column) + " (байти " +
               hexBytes(p.character.character) + ") — не символ UTF-8; виправте рядок";
    case Kind::TextAfterEndMark:
        // p.number counts the lines after the mark that hold text and were not read.
        return where + "символ Ctrl-Z (0x1A) закінчує файл, тож не прочитано ще " + lines(p.number) +
               " з текстом після нього; приберіть цей символ";
    case Kind::TitleNotOneLine:
    case Kind::CaptionNotOneLine: {
        // The offending break or Ctrl-Z sits inside the text itself, and visibleUtf8 turns it into
        // a mark such as <LF>, so the message stays on one line.
        const auto text = quoted(visibleUtf8(p.text));
        const auto what = p.kind == Kind::TitleNotOneLine
                              ? "назва тесту " + text + " має бути одним рядком, а в ній "
                              : "другий рядок тесту " + text + " має бути одним рядком, а в ньому ";
        // For both kinds p.number is the code of the character that breaks the line. Ctrl-Z is
        // handled here; below, '\r' is named CR and whatever else arrives is named LF.
        if (p.number == quiz::EndOfFile)
            return what + "символ Ctrl-Z (0x1A), на якому програма закінчує файл назви";
        return what + "перехід на новий рядок (" + (p.number == '\r' ? "CR" : "LF") +
               "): файл назви читається парами рядків (назва, другий рядок), і пари зсунулися б";
    }
    case Kind::NoQuestions:
        return shownName(file) + ": жодного питання у форматі Aiken";
    }
    return {};
}

std::string fileUnreadable(const std::filesystem::path &file, const std::string &readError)
{
    return quoted(shownPath(file)) + ": файл не вдалося прочитати (" + quoted(readError) + ")";
}

std::string folderNotAiken(const std::filesystem::path &folder)
{
    return quoted(shownPath(folder)) + " — це тека, а не файл; укажіть сам файл Aiken (.txt)";
}

std::string importDone(const ImportOutcome &outcome, const std::filesystem::path &file)
{
    // The count is narrowed to the 32-bit number that questions takes. The title file is given by
    // its name alone, since the folder is already in the sentence.
    return "Тест записано: " + questions(static_cast<std::int32_t>(outcome.questionCount)) + " з " +
           quoted(shownPath(file)) + " у теку " + quoted(shownPath(outcome.written.target)) + " (файл назви " +
           quoted(shownPath(outcome.titleFile.filename())) + ", Windows-1251, кінці рядків CR LF).";
}

std::string formatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Aiken:
        return "Aiken";
    case ExportFormat::Gift:
        return "GIFT";
    case ExportFormat::MoodleXml:
        return "Moodle XML";
    case ExportFormat::Pdf:
        return "PDF";
    }
    return {};
}

std::string leftOut(const LeftOut &l)
{
    const auto where =
        "питання " + to_string(l.question) + " (" + location(quiz::QuestionFile, l.question, l.question) + "): ";
    switch (l.kind) {
    case LeftOut::Kind::KeyOutOfRange:
        return where + "ключ " + to_string(l.number) + " не від 1 до 5, тож правильної відповіді немає";
    case LeftOut::Kind::EmptyChoice:
        return where + "варіант " + to_string(l.number) + " порожній";
    case LeftOut::Kind::ControlCharacter:
        // Number 0 means the text of the question and a number from 1 the choice; the GIFT case
        // below uses the same rule. For KeyOutOfRange, however, l.number is the key itself.
        return where + (l.number == 0 ? std::string("у тексті питання") : "у варіанті " + to_string(l.number)) +
               " є керівний символ " + l.text + " (наприклад, LF без CR), якого формат не вміщує";
    case LeftOut::Kind::BlankQuestion:
        return where + "питання із самих пробілів чи табуляцій: тексту питання немає";
    case LeftOut::Kind::LooksLikeChoice:
        return where + "питання починається латинською великою літерою з крапкою чи дужкою («A.», «D)») або "
                       "словом «ANSWER:», тож Moodle прочитав би його як варіант чи рядок відповіді й не прийняв би "
                       "файлу; у форматі Aiken такого питання не записати (GIFT і Moodle XML його вміщують)";
    case LeftOut::Kind::TooShortForAiken:
        return where + "питання з одного знака: такі короткі рядки Moodle у форматі Aiken пропускає, і варіанти "
                       "лишилися б без питання (GIFT і Moodle XML його вміщують)";
    case LeftOut::Kind::GiftPlaceholder: {
        // "&&010" stands for a line break, which would be invisible or would split the message if
        // it were quoted, so it is named in words. For other placeholders the character from
        // giftPlaceholderStandsFor is shown.
        const auto stands = l.text == "&&010" ? std::string("перехід на новий рядок")
                                              : "знак " + quoted(giftPlaceholderStandsFor(l.text));
        return where + (l.number == 0 ? std::string("у тексті питання") : "у варіанті " + to_string(l.number)) + " є " +
               quoted(l.text) + ": так у GIFT позначено " + stands +
               ", і Moodle показав би його замість цього "
               "тексту (Moodle XML його вміщує)";
    }
    }
    return {};
}

std::string categoryRenamed(const CategoryRenamed &c)
{
    std::string why;
    // One title can be changed for several reasons at once, and they are joined with "; " in the
    // order of the list. The list should not be empty, since the sentence below ends in a colon
    // followed by these reasons.
    for (const auto change : c.changes) {
        why += why.empty() ? "" : "; ";
        switch (change) {
        case CategoryName::Change::TagLike:
            why += "текст між «<» і «>» Moodle вважає розміткою і викидає, тож ці знаки замінено на «‹» і «›»";
            break;
        case CategoryName::Change::Empty:
            why += "назви немає, і Moodle зробив би категорію без назви";
            break;
        case CategoryName::Change::Top:
            why += "«top» — це назва верхньої категорії банку, і питання потрапили б просто в неї";
            break;
        case CategoryName::Change::TooLong:
            why += "Moodle вміщує в назві категорії не більше 255 знаків";
            break;
        case CategoryName::Change::GiftPlaceholder:
            why += "«&&092;» у GIFT позначає зворотну скісну риску «\\», тож між «&» і «&» поставлено пробіл";
            break;
        }
    }
    return "Категорія в Moodle зветься " + quoted(c.name) + ", а не " + quoted(c.title) + " (назва тесту): " + why +
           ".";
}

std::string unreadText(const Finding &f)
{
    return location(f.file, f.line, f.lastLine) + ": текст після символу Ctrl-Z (0x1A) програма не читає, тож його не "
                                                  "експортовано";
}

std::string exportRefused(const ExportOutcome &outcome, const std::filesystem::path &outFile)
{
    using Refusal = ExportOutcome::Refusal;
    switch (outcome.refusal) {
    case Refusal::LoadFails:
        // The finding that stops loading is preferred because it names the file and line. Only
        // without one is the general loadFailure used, and value_or keeps an unset one from being
        // dereferenced.
        if (const auto *stopper = loadStopper(outcome.check))
            return "програма не завантажить тест: " + location(stopper->file, stopper->line, stopper->lastLine) + ": " +
                   finding(*stopper);
        return "програма не завантажить тест: " + outcome.check.loadFailure.value_or("");
    case Refusal::Utf8Text: {
        std::string encodings;
        // Runs the same code over the two lists, through pointers so that the lists are not
        // copied. Both pairs get the type const char* and pointer, which the braced list needs in
        // order to be looped over.
        for (const auto &[name, files] :
             {std::pair{"UTF-8", &outcome.utf8Files}, std::pair{"UTF-16", &outcome.utf16Files}}) {
            std::string names;
            for (const auto &file : *files)
                names += (names.empty() ? "" : ", ") + shownName(file);
            // An encoding without files is left out, and " і " appears only between two. With both
            // present the text reads like "UTF-8 (kod.txt, vop.txt) і UTF-16 (otv.txt)".
            if (!names.empty())
                encodings += (encodings.empty() ? "" : " і ") + std::string(name) + " (" + names + ")";
        }
        return "текст у кодуванні " + encodings +
               ": програма покаже його незрозумілими символами. Спершу запишіть виправлену копію тесту "
               "й експортуйте її";
    }
    case Refusal::NothingLeft:
        // The text says that the reasons follow, so the caller has to print the leftOut lines
        // after it.
        return "жодного питання не можна експортувати (причини нижче)";
    case Refusal::NotWritten:
        // A file that could not be written is refused for the same reasons as a copy, so
        // copyRefused words it, with the output file in place of the folder.
        return copyRefused(outcome.written, outFile);
    case Refusal::NotMade:
        return "PDF не зроблено: " + outcome.notMade;
    case Refusal::None:
        break;
    }
    return {};
}

std::string exportDone(const ExportOutcome &outcome, ExportFormat format, const std::filesystem::path &outFile)
{
    const auto count = static_cast<std::int32_t>(outcome.exportedCount);
    const auto *what = format == ExportFormat::Pdf ? " (A4; ключ відповідей — з нової сторінки)." : " (UTF-8).";
    // The target recorded by the writer is named first, and the path asked for is used only when
    // that is empty.
    return "Експортовано у " + formatName(format) + ": " + questions(count) + " у файл " +
           quoted(shownPath(outcome.written.target.empty() ? outFile : outcome.written.target)) + what;
}

std::string notLocated(const Located &located, const std::filesystem::path &given)
{
    const auto path = quoted(shownPath(given));
    switch (located.problem) {
    case Located::Problem::NotFound:
        return "Не знайдено: " + path + ".";
    case Located::Problem::NoTitleFile:
        return "У теці " + path + " немає файлу .tst.";
    // The names are joined as they are and made printable once, by the single shownName below, so
    // a name that is no UTF-8 still appears with its bytes escaped.
    case Located::Problem::SeveralTitleFiles: {
        std::string names;
        for (const auto &name : located.candidates)
            names += (names.empty() ? "" : ", ") + name;
        // The sample command joins the path as given with the first candidate, so it can be typed
        // from the same folder. front() needs at least one candidate; this problem must not be
        // reported with an empty list.
        return "У теці " + path + " кілька файлів .tst (" + shownName(names) +
               "); укажіть один з них, наприклад: kvartol-check " +
               shownPath(given / pathFromUtf8(located.candidates.front()));
    }
    case Located::Problem::None:
        break;
    }
    return {};
}

std::string workingFolderGone(const std::filesystem::path &relative)
{
    return quoted(shownPath(relative)) + ": теки, з якої запущено команду, вже немає, тож шлях без неї нікуди не веде; "
                                         "укажіть повний шлях";
}

std::string unexpectedFailure(const std::string &what)
{
    return "Перевірку перервано: " + what;
}

std::string checkOutOfMemory(const std::string &file)
{
    // what() points into a temporary that lives only until the end of this statement, so its text
    // is copied into a std::string at once.
    return std::string(quiz::outOfMemoryReading(shownName(file)).what()) + "; перевірку перервано.";
}

} // namespace checker::messages
