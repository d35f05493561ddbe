// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/pdf/pdfexport.h"

#include "checker/testexport.h"

#include "quiz/cp1251.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace checker {

namespace {

const QString Family = QStringLiteral("Liberation Sans");
constexpr qreal TitlePoints = 16;
constexpr qreal TextPoints = 12;
constexpr qreal MarginMillimetres = 20;
// A document's margins and indents are in pixels at 96 per inch, whatever the device.
constexpr qreal Pixels = 96.0 / 72.0;
constexpr qreal ChoiceMargin = 30 * Pixels;
constexpr qreal NumberWidth = 16 * Pixels;

// Installed with fonts-liberation; the Windows build ships it in the folder "fonts" beside the
// program, which a Windows without it has to be told of.
QString family()
{
    if (!QFontDatabase::hasFamily(Family)) {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        for (const char *style : {"Regular", "Bold"}) {
            const QString file = folder.filePath(QStringLiteral("LiberationSans-%1.ttf").arg(QLatin1String(style)));
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
        }
    }
    if (!QFontDatabase::hasFamily(Family))
        throw NotMade("немає шрифту Liberation Sans (пакет fonts-liberation), яким пишеться PDF");
    return Family;
}

QString textOf(const std::string &text, bool cp1251)
{
    return QString::fromStdString(cp1251 ? quiz::cp1251ToUtf8(text) : text);
}

// One piece of the page, laid out as the writer will draw it: a question with its choices, the
// title, the key's heading or one of its lines. A piece is never split where it fits on a page.
class Piece {
public:
    Piece(QPaintDevice &device, const QFont &font, qreal width)
    {
        m_document.documentLayout()->setPaintDevice(&device);
        m_document.setDocumentMargin(0);
        m_document.setDefaultFont(font);
        m_document.setTextWidth(width);
        m_cursor = QTextCursor(&m_document);
    }

    // The first paragraph goes into the empty document's own block.
    // A choice's lines after its first stand clear of its number.
    void paragraph(const QString &text, bool bold, bool choice = false, qreal spaceBefore = 0)
    {
        QTextBlockFormat block;
        if (choice) {
            block.setLeftMargin(ChoiceMargin);
            block.setTextIndent(-NumberWidth);
        }
        block.setTopMargin(spaceBefore);
        if (m_empty)
            m_cursor.setBlockFormat(block);
        else
            m_cursor.insertBlock(block);
        m_empty = false;
        QTextCharFormat chars;
        chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        m_cursor.insertText(text, chars);
    }
    // A bold lead ("3.") and the text after it, in one paragraph.
    void lead(const QString &lead, const QString &text)
    {
        paragraph(lead, true);
        QTextCharFormat chars;
        chars.setFontWeight(QFont::Normal);
        m_cursor.insertText(text, chars);
    }

    qreal height() const { return m_document.size().height(); }

    // Where below from, at most room further, the last line that fits there ends: from itself
    // where none does.
    qreal cutBelow(qreal from, qreal room) const
    {
        qreal cut = from;
        for (auto block = m_document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const qreal bottom = layout->position().y() + layout->lineAt(i).rect().bottom();
                if (bottom > from && bottom <= from + room)
                    cut = bottom;
            }
        }
        return cut;
    }

    void draw(QPainter &painter, qreal y, qreal from, qreal to)
    {
        painter.save();
        painter.translate(0, y - from);
        m_document.drawContents(&painter, QRectF(0, from, m_document.textWidth(), to - from));
        painter.restore();
    }

private:
    QTextDocument m_document;
    QTextCursor m_cursor;
    bool m_empty = true;
};

// Puts the pieces one below another, a new page where the next one does not fit.
class Pages {
public:
    Pages(QPdfWriter &writer, QPainter &painter, qreal gap) : m_writer(writer), m_painter(painter), m_gap(gap) {}

    void newPage()
    {
        m_writer.newPage();
        m_y = 0;
    }

    void put(Piece &piece)
    {
        const qreal pageHeight = m_writer.height();
        if (m_y > 0)
            m_y += m_gap;
        const qreal height = piece.height();
        if (m_y > 0 && m_y + height > pageHeight && height <= pageHeight)
            newPage();
        // Taller than a page: line by line over as many as it takes, from where the page is.
        qreal from = 0;
        while (m_y + height - from > pageHeight) {
            qreal to = piece.cutBelow(from, pageHeight - m_y);
            if (to == from && m_y == 0)
                to = from + pageHeight; // a line taller than a page, if ever
            if (to > from)
                piece.draw(m_painter, m_y, from, to);
            from = to;
            newPage();
        }
        piece.draw(m_painter, m_y, from, height);
        m_y += height - from;
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    qreal m_gap;
    qreal m_y = 0;
};

QByteArray paper(const PortableTest &test)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString title = textOf(test.title, test.cp1251);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("KVARTOL"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
                        QPageLayout::Millimeter));
        const QFont text(family(), TextPoints);
        QFont heading(text);
        heading.setPointSizeF(TitlePoints);
        heading.setBold(true);
        if (QFontInfo(text).family() != Family)
            throw NotMade("шрифт Liberation Sans не вдалося взяти для PDF");
        QPainter painter(&writer);
        const qreal width = writer.width();
        Pages pages(writer, painter, QFontMetricsF(text, &writer).height());
        const auto headingPiece = [&](const QString &caption) {
            Piece piece(writer, heading, width);
            piece.paragraph(caption, true);
            pages.put(piece);
        };
        headingPiece(title);
        int number = 0;
        for (const auto &question : test.questions) {
            Piece piece(writer, text, width);
            piece.lead(QString::number(++number) + QStringLiteral(". "), textOf(question.text, test.cp1251));
            for (std::size_t j = 0; j < question.choices.size(); ++j)
                piece.paragraph(QString::number(j + 1) + QStringLiteral(") ") +
                                    textOf(question.choices[j], test.cp1251),
                                false, true, j == 0 ? TextPoints * Pixels / 2 : 0);
            pages.put(piece);
        }
        pages.newPage();
        headingPiece(QStringLiteral("Ключ відповідей: ") + title);
        number = 0;
        for (const auto &question : test.questions) {
            Piece piece(writer, text, width);
            const auto right = static_cast<std::size_t>(question.right);
            piece.lead(QString::number(++number) + QStringLiteral(". "),
                       QStringLiteral("варіант ") + QString::number(question.right + 1) + QStringLiteral(": ") +
                           textOf(question.choices.at(right), test.cp1251));
            pages.put(piece);
        }
    }
    return bytes;
}

// Qt's own notes on its start (no runtime folder, say) are none of the report's; only what
// ends the program (no platform plugin) is still told.
class QuietToolkit {
public:
    QuietToolkit() = default;
    QuietToolkit(const QuietToolkit &) = delete;
    QuietToolkit &operator=(const QuietToolkit &) = delete;
    ~QuietToolkit() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &note) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fputs(qPrintable(note + QLatin1Char('\n')), stderr);
        });
};

} // namespace

std::string pdfOf(const PortableTest &test)
{
    // Fonts need the toolkit's application object; it must outlive the writer.
    std::optional<QuietToolkit> quiet;
    std::unique_ptr<QGuiApplication> own;
    int argc = 3;
    char program[] = "kvartol-check";
    char option[] = "-platform";
    char platform[] = KVARTOL_PDF_PLATFORM;
    char *argv[] = {program, option, platform, nullptr};
    if (!QCoreApplication::instance()) {
        quiet.emplace();
        own = std::make_unique<QGuiApplication>(argc, argv);
    }
    const auto bytes = paper(test);
    return bytes.toStdString();
}

} // namespace checker
