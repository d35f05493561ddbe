/*
 * Builds the Ukrainian texts that the checker shows and returns them as strings, printing nothing
 * itself. Each kind of result, such as a finding, a change, a load report or a copy outcome, is
 * turned into a phrase by a switch or a few tests on its fields. Bytes from the test's files are
 * Windows-1251 and must pass through visible() or shown() on their way into a text, while other
 * text goes to quoted() as it is. Counts go through counted(), which picks the right word form.
 */
#include "messages.h"

#include "exitstatus.h"

#include "quiz/cp1251.h"
#include "quiz/testbank.h"

#include <cstdio>

namespace checker::messages {

namespace {

using std::to_string;

std::string quoted(const std::string &utf8)
{
    return "«" + utf8 + "»";
}

// Test-file bytes as a teacher can read them, the blanks and breaks that matter made visible.
std::string visible(const std::string &bytes)
{
    std::string text;
    // Converted first and scanned byte by byte after that. This works because Tab and LF never
    // occur inside a longer UTF-8 character.
    for (const char c : quiz::cp1251ToUtf8(bytes)) {
        if (c == '\t')
            text += "<Tab>";
        else if (c == '\n')
            text += "<LF>";
        else
            text += c;
    }
    return text;
}

// A key line, cut when long (the bytes are single-byte, so the cut falls between characters).
std::string shown(const std::string &bytes)
{
    // The limit counts bytes of the file, before Tab and LF are spelled out. A line of 60 bytes is
    // shown whole; one of 61 loses its last byte and gets the ellipsis.
    constexpr std::size_t Longest = 60;
    return quoted(visible(bytes.substr(0, Longest)) + (bytes.size() > Longest ? "…" : ""));
}

// Ukrainian counts: 1 питання, 3 питання, 5 питань; 21 like 1, 11 to 14 like 5.
std::string counted(std::int32_t n, const char *one, const char *few, const char *many)
{
    // The last two digits are tested before the last one. 112 gives tens 12 and takes the many
    // form, although its units are 2; 122 gives tens 22 and takes the few form.
    const auto tens = n % 100;
    const auto units = n % 10;
    const char *word = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return to_string(n) + " " + word;
}

std::string questions(std::int32_t n)
{
    // This word has the same form for one and for few, so it is passed twice.
    return counted(n, "питання", "питання", "питань");
}

std::string lines(std::int32_t n)
{
    return counted(n, "рядок", "рядки", "рядків");
}

std::string range(std::int32_t first, std::int32_t last)
{
    // range(3, 3) gives "3", and range(3, 7) gives "3–7".
    return first == last ? to_string(first) : to_string(first) + "–" + to_string(last);
}

std::string codePoint(char32_t c)
{
    // Four digits are the least, not the most: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even
    // eight digits with the prefix and the NUL take only 11 of the 16 places.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

} // namespace

std::string location(const std::string &file, std::int32_t line, std::int32_t lastLine)
{
    if (line == 0)
        return file;
    return file + (line == lastLine ? ", рядок " : ", рядки ") + range(line, lastLine);
}

std::string finding(const Finding &f)
{
    // What the number means depends on the fault: the line limit for TooManyLines, the key's value
    // for KeyOutOfRange, the number of questions for KeyExtra and the answer faults, the times LF
    // occurs for LoneLineFeed, and the line of the earlier question for DuplicateQuestion.
    const auto n = f.number;
    switch (f.fault) {
    case Fault::CannotRead:
        // This text is a read error and not bytes of the test, so it is neither recoded nor cut as
        // the key lines are.
        return "файл не вдалося прочитати (" + quoted(f.text) + ")";
    case Fault::TooManyLines:
        return "рядків більше, ніж бере програма (не більше " + to_string(n) + "); тут програма відмовиться від файлу";
    case Fault::KeyNotANumber:
        return shown(f.text) + " — не число; ключ має бути числом від 1 до 5";
    case Fault::KeyBlanks:
        return "пробіл або табуляція біля числа: " + shown(f.text) + "; програма не прочитає такий ключ";
    case Fault::KeyEmpty:
        return "порожній рядок серед ключів";
    case Fault::KeyEmptyAtEnd:
        return "порожній рядок у кінці файлу (зайвий перехід на новий рядок після останнього ключа)";
    case Fault::EmptyQuestion:
        return "порожній рядок серед питань";
    case Fault::KeyOutOfRange:
        return "ключ " + to_string(n) + " не від 1 до 5: на це питання жодна відповідь не буде правильною";
    case Fault::KeyMissing:
        // Here the line numbers serve as question numbers, since the key on line n belongs to
        // question n.
        if (f.line == f.lastLine)
            return "немає ключа до питання " + to_string(f.line) + ": на нього жодна відповідь не буде правильною";
        return "немає ключів до питань " + range(f.line, f.lastLine) + ": на них жодна відповідь не буде правильною";
    case Fault::KeyExtra:
        return "зайві ключі: у тесті лише " + questions(n);
    case Fault::KeyLeadingSpaces:
        return "пробіли перед числом: " + shown(f.text) + "; програма прочитає ключ, але краще їх прибрати";
    case Fault::AnswersMissing:
        // Only the number of questions is passed in; the lines needed are worked out from it.
        return "бракує рядків відповідей: на " + questions(n) + " потрібно " +
               lines(n * quiz::ChoicesPerQuestion) + "; кнопки без варіанта будуть порожні";
    case Fault::AnswersExtra:
        return "зайві рядки відповідей: на " + questions(n) + " потрібно лише " +
               lines(n * quiz::ChoicesPerQuestion);
    case Fault::Utf8Text:
        return "текст у кодуванні UTF-8, а програма читає Windows-1251 і покаже незрозумілі символи";
    case Fault::LoneLineFeed:
        return "символ LF без CR перед ним (разів: " + to_string(n) +
               "): програма не закінчує на ньому рядок, тож усе це для неї один рядок";
    case Fault::DuplicateQuestion:
        return "таке саме питання вже є в рядку " + to_string(n);
    case Fault::NoQuestions:
        return "немає жодного питання: тестування неможливе";
    case Fault::TextAfterEndMark:
        return "символ Ctrl-Z (0x1A): на ньому програма закінчує файл, тож усього, що після нього, не прочитає";
    }
    // Reached only by a value without a case above, which gives an empty text. With no default in
    // the switch, a compiler that warns about switches can point out a new Fault that has no text.
    return {};
}

std::string change(const Change &c)
{
    switch (c.kind) {
    case ChangeKind::Recoded:
        return "перекодовано з UTF-8 у Windows-1251";
    case ChangeKind::LineEndFromLf:
        return "кінець рядка LF замінено на CR LF";
    case ChangeKind::LineEndFromCr:
        return "кінець рядка CR замінено на CR LF";
    case ChangeKind::KeyBlanksRemoved:
        // Both texts are still Windows-1251 bytes, so they go through shown().
        return "прибрано пробіли біля ключа: " + shown(c.before) + " → " + shown(c.after);
    case ChangeKind::EmptyKeyLineRemoved:
        return "вилучено порожній рядок у кінці файлу";
    }
    return {};
}

std::string testHeading(const std::filesystem::path &titleFile)
{
    return "Тест: " + titleFile.string();
}

std::string titleShown(const quiz::LoadReport &load)
{
    // A title file that could not be read is told apart from one that was read but had no lines.
    if (!load.titleRead)
        return "Назва тесту: не буде показана (файл назви не прочитано)";
    if (!load.titleHadLines)
        return "Назва тесту: порожня (у файлі назви немає рядків)";
    return "Назва тесту: " + quoted(visible(load.title));
}

std::string countShown(const quiz::LoadReport &load)
{
    // A load that stops before the questions are counted has no number to show, and the text says
    // so instead.
    if (load.questionsCounted)
        return "Кількість питань: " + to_string(load.questionCount);
    std::string text = "Кількість питань: не буде показана, завантаження зупиниться раніше";
    // Added only when there is a second line to show; an empty one would give a pair of empty
    // quotes.
    if (load.titleHadLines && !load.secondCaption.empty())
        text += "; на її місці буде другий рядок файлу назви " + quoted(visible(load.secondCaption));
    return text;
}

std::string loadSucceeds()
{
    return "Завантаження: пройде без помилок.";
}

std::string loadFails()
{
    return "Завантаження: не вдасться. Програма покаже повідомлення:";
}

std::string stopperHeading()
{
    return "Тут програма зупинить завантаження:";
}

std::string furtherStopsHeading()
{
    return "Теж не дасть завантажити тест (програма дійде сюди, коли виправите попереднє):";
}

std::string warningsHeading()
{
    return "Попередження (тест завантажиться, але працюватиме не так, як задумано):";
}

std::string noProblems()
{
    return "Проблем не знайдено.";
}

std::string summary(int exitStatus)
{
    const std::string code = " (код виходу " + to_string(exitStatus) + ").";
    switch (exitStatus) {
    case Clean:
        return "Підсумок: тест готовий" + code;
    case WarningsOnly:
        return "Підсумок: тест завантажиться, але має вади" + code;
    // Every status but Clean and WarningsOnly is told as a test that does not load, so a status
    // that stands for some other failure does not belong here.
    default:
        return "Підсумок: тест не завантажиться" + code;
    }
}

std::string fixHeading(const std::filesystem::path &outDir)
{
    return "Виправлена копія: " + outDir.string();
}

std::string changesHeading()
{
    return "Змінено (рядки рахуються, як у текстовому редакторі):";
}

std::string noChanges()
{
    return "Змін немає: копія така сама, як тест.";
}

std::string notCopied(const std::string &file)
{
    return "Не скопійовано (файл не вдалося прочитати): " + file;
}

std::string copyCheckHeading()
{
    return "Перевірка копії:";
}

std::string uncodable(const UncodableAt &at)
{
    // The same line is passed as first and last, so location() uses the singular word.
    return location(at.file, at.line, at.line) + ", символ " + to_string(at.character.column) + ": " +
           quoted(at.character.character) + " (" + codePoint(at.character.codePoint) +
           ") не має форми у Windows-1251";
}

std::string titleUnreadable(const std::string &readError)
{
    return "файл назви не вдалося прочитати (" + quoted(readError) + ")";
}

std::string copyRefused(const CopyOutcome &outcome, const std::filesystem::path &outDir)
{
    const auto folder = quoted(outDir.string());
    switch (outcome.refusal) {
    case CopyOutcome::Refusal::IsSourceFolder:
        return folder + " — це тека самого тесту; виправлену копію пишуть у нову теку";
    case CopyOutcome::Refusal::NotAFolder:
        return folder + " — це файл, а не тека";
    case CopyOutcome::Refusal::NotEmpty:
        return "тека " + folder + " уже існує і не порожня";
    case CopyOutcome::Refusal::CannotWrite:
        // The detail names the one file that failed, where the cases above name the whole folder.
        return "не вдалося записати " + quoted(outcome.detail);
    case CopyOutcome::Refusal::None:
        break;
    }
    return {};
}

std::string fixNotWritten()
{
    return "Виправлену копію не записано:";
}

std::string notLocated(const Located &located, const std::filesystem::path &given)
{
    const auto path = quoted(given.string());
    switch (located.problem) {
    case Located::Problem::NotFound:
        return "Не знайдено: " + path + ".";
    case Located::Problem::NoTitleFile:
        return "У теці " + path + " немає файлу .tst.";
    case Located::Problem::SeveralTitleFiles: {
        std::string names;
        // The comma goes before each name but the first: two names give "a.tst, b.tst".
        for (const auto &name : located.candidates)
            names += (names.empty() ? "" : ", ") + name;
        // The example is built from the first candidate, so the list must not be empty.
        // locateTitleFile reports this problem only when it found at least two names.
        return "У теці " + path + " кілька файлів .tst (" + names + "); укажіть один з них, наприклад: kvartol-check " +
               (given / located.candidates.front()).string();
    }
    case Located::Problem::None:
        // Nothing went wrong, so there is nothing to tell and the text is empty.
        break;
    }
    return {};
}

std::string usage()
{
    // Unlike the one-line messages, this text carries its own line breaks, one at its end
    // included.
    return "Використання:\n"
           "  kvartol-check ШЛЯХ                  перевірити тест\n"
           "  kvartol-check ШЛЯХ --fix НОВА_ТЕКА  записати виправлену копію тесту в нову теку\n"
           "ШЛЯХ — файл .tst або тека, у якій він лежить разом з kod.txt, vop.txt і otv.txt.\n"
           "Коди виходу: 0 — тест готовий; 1 — лише попередження; 2 — програма не завантажить тест;\n"
           "3 — копію не записано; 64 — неправильний виклик.\n";
}

std::string unexpectedFailure(const std::string &what)
{
    return "Перевірку перервано: " + what;
}

} // namespace checker::messages
