/*
 * Takes texts through TinyXML documents and back: Begin, SetAttribute and AppendTextElement build
 * a document, Print turns it into bytes, and Parse, Attribute and Text read them again. Print
 * yields nothing for a document that cannot be stored, while Parse yields a value just when there
 * is an error, so success reads as false. Other tests feed stored bytes straight to Parse, to fix
 * how it treats white space, references, line numbers and excessive depth.
 */
#include "support/printers.h"

#include <gmock/gmock.h>
#include <suite/xml.h>

namespace xml = vrx::xml;

// Whole, and without a word of damage.
TEST(Xml, ReadsBackAnyText)
{
    QString noncharacters;
    for (const char32_t code : {0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0x1FFFE, 0x10FFFF})
        noncharacters += QString::fromUcs4(&code, 1);
    // Texts that XML tends to lose or change: markup, a carriage return, things that look like
    // references, a zero unit, a leading U+FEFF that resembles a byte order mark, and white space
    // alone.
    for (const QString& text : {QString(" \t<a b='\"'>&amp;\r\n"), QString("&#x41; &#x</t><evil>; &#x"),
                                QString("😀é"), QString("a") + QChar(0) + "b", QString(2, QChar(0xFEFF)) + "x",
                                QString(QChar(0xFEFF)), QString("\n"), QString(" "), noncharacters}) {
        TiXmlDocument written;
        TiXmlElement& root = xml::Begin(written, "root");
        // The same text is stored both ways, since XML treats white space in attributes
        // differently from that in content.
        xml::SetAttribute(root, "value", text);
        xml::AppendTextElement(root, "t", text);

        TiXmlDocument read;
        xml::Omissions omitted;
        ASSERT_FALSE(xml::Parse(*xml::Print(written), read, &omitted)) << text;
        EXPECT_EQ(xml::Attribute(*read.RootElement(), "value"), text);
        // Markup inside the text must not have become an element of its own.
        EXPECT_EQ(xml::ChildElements(*read.RootElement()).size(), 1u);
        EXPECT_EQ(xml::Text(read.RootElement()->FirstChildElement()), text);
        EXPECT_FALSE(omitted.textAltered || omitted.leftOut) << printable(text);
    }
}

// TinyXML drops it, but for the white space that lays the document out.
TEST(Xml, KeepsTextsOfWhiteSpace)
{
    // The text of an element is joined across comments and sections: the first <c> gives "\r", "\n
    // " and "y". White space written as a reference is kept beside a lone section, as in " x ",
    // whereas plain line breaks there are dropped. In the last <c> the "y" means that the section
    // is not alone, so the line break after it stays.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"<r> <a> </a> <b>&#x20;&#9;\n</b> <c>&#xD;<!--x-->&#10; <![CDATA[y]]></c>\n</r>",
         {" ", " \t\n", "\r\n y"}},
        {"<r><a>\n<![CDATA[ ]]>\n</a><b>&#32;<![CDATA[x]]>&#32;</b></r>", {" ", " x "}},
        // A line break and indentation around a lone section lay it out; other white space beside one is
        // text.
        {"<r><a>\n    <![CDATA[x]]>\n  </a><b> <![CDATA[x]]>\t</b><c>y<![CDATA[x]]>\n</c></r>",
         {"x", " x\t", "yx\n"}},
    };
    for (const auto& [stored, texts] : cases) {
        TiXmlDocument document;
        ASSERT_FALSE(xml::Parse(stored, document)) << stored.toStdString();
        QStringList read;
        // An element without a text shows up as "(none)" and cannot pass for an empty one.
        for (const TiXmlElement* const element : xml::ChildElements(*document.RootElement()))
            read.append(xml::Text(element).value_or("(none)"));
        EXPECT_EQ(read, texts) << stored.toStdString();
    }
}

TEST(Xml, PrintsNoDocumentThatWasGivenALoneSurrogate)
{
    // A high half alone, a low half alone, and both halves in the wrong order. QString holds them,
    // but UTF-8 has no form for them.
    for (const QString& text : {QString("a") + QChar(0xD800), QString(QChar(0xDC00)) + "a",
                                QString(QChar(0xDE00)) + QChar(0xD83D)}) {
        TiXmlDocument attribute;
        // Storing the text reports nothing; the refusal comes from Print. Content gets a document
        // of its own below, so that each refusal has one cause.
        xml::SetAttribute(xml::Begin(attribute, "root"), "value", text);
        EXPECT_FALSE(xml::Print(attribute)) << text;

        TiXmlDocument content;
        xml::AppendTextElement(xml::Begin(content, "root"), "t", text);
        EXPECT_FALSE(xml::Print(content)) << text;
        EXPECT_FALSE(xml::CanHold(text)) << text;
    }
    // A proper pair of surrogates is one character and can be held.
    EXPECT_TRUE(xml::CanHold(u"\U0001F600"));
}

TEST(Xml, PrintsTextsAmongOtherNodesAsTheyAre)
{
    // Indentation inside <a> would become part of its text, so printing must add none there, while
    // <r> keeps its layout. The line break written as a reference must come out as one again.
    const QByteArray stored =
        "<r>\n    <a>x <b>&#x0A;  y </b><c /><![CDATA[ ]]> z<!--c--></a>\n    <d>t</d>\n</r>\n";
    TiXmlDocument read;
    ASSERT_FALSE(xml::Parse(stored, read));
    EXPECT_EQ(*xml::Print(read), stored);
}

TEST(Xml, ReadsReferencesAndNamesTheLineOfAnError)
{
    TiXmlDocument document;
    // The byte order mark is skipped, hexadecimal and decimal references are decoded, and an
    // ampersand that begins no reference stands for itself.
    EXPECT_FALSE(xml::Parse("\xEF\xBB\xBF<a>&#x1F600;&#233;&#65; && <![CDATA[x]]></a>", document));
    EXPECT_EQ(xml::Text(document.RootElement()), "😀éA && x");

    TiXmlDocument broken;
    EXPECT_EQ(xml::Parse("<?xml\nversion='1.0'?>\n<a>\n<b></a>", broken)->line, 4);
}

// Counts levels of elements below the node: 0 for an empty document, 2 for <a><a/></a>. It
// recurses once per level, so it relies on Parse having limited the depth.
int depthOf(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        deepest = std::max(deepest, depthOf(child) + 1);
    return deepest;
}

// Each of these opens an element, and hides what looks like its end. The levels that a file may have are
// read, and what lies deeper is left out.
TEST(Xml, LeavesOutDeepNestingHoweverItIsDisguised)
{
    for (const char* level :
         {"<a>", "<a b='/>'>", "<a><!--</a>-->", "<a><![CDATA[</a>]]>", "<a>&#</a>#1;", "<a>\xF0</a>",
          "<a><?xml version='></a>'?>", "<a><!x</a>", "<a><!DOCTYPE [</a>]>", "<a><!DOCTYPE '</a>'>"}) {
        TiXmlDocument document;
        xml::Omissions omitted;
        // The elements are not closed, so the returned error is of no interest here. What counts
        // is that 100,000 levels are survived and that the tree stays within the limit.
        xml::Parse(QByteArray(level).repeated(100'000), document, &omitted);
        EXPECT_LE(depthOf(&document), xml::kMaxDepth) << level;
        // The flag must be set exactly when the tree reaches the limit.
        EXPECT_EQ(omitted.tooDeep, depthOf(&document) == xml::kMaxDepth) << level;
    }
    // The lines after it are counted as before.
    TiXmlDocument document;
    const std::optional<xml::Error> error = xml::Parse(
        "<r>" + QByteArray("<a>\n").repeated(300) + QByteArray("</a>").repeated(300) + "\n</b>", document);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 302);
}
