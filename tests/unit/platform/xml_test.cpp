#include "support/printers.h"

#include <gmock/gmock.h>
#include <suite/xml.h>

namespace xml = vrx::xml;

TEST(Xml, ReadsBackAnyText)
{
    for (const QString& text : {QString(" \t<a b='\"'>&amp;\r\n"), QString("&#x41; &#x</t><evil>; &#x"),
                                QString("😀é"), QString("a") + QChar(0) + "b"}) {
        TiXmlDocument written;
        TiXmlElement& root = xml::Begin(written, "root");
        xml::SetAttribute(root, "value", text);
        xml::AppendTextElement(root, "t", text);

        TiXmlDocument read;
        ASSERT_FALSE(xml::Parse(xml::Print(written), read)) << text;
        EXPECT_EQ(xml::Attribute(*read.RootElement(), "value"), text);
        EXPECT_EQ(xml::Text(read.RootElement()->FirstChildElement()), text);
    }
}

TEST(Xml, ReadsReferencesAndNamesTheLineOfAnError)
{
    TiXmlDocument document;
    EXPECT_FALSE(xml::Parse("\xEF\xBB\xBF<a>&#x1F600;&#233;&#65; && <![CDATA[x]]></a>", document));
    EXPECT_EQ(xml::Text(document.RootElement()), "😀éA && ");

    TiXmlDocument broken;
    EXPECT_EQ(xml::Parse("<?xml\nversion='1.0'?>\n<a>\n<b></a>", broken)->line, 4);
}

// Each of these opens an element, and hides what looks like its end.
TEST(Xml, RefusesDeepNestingHoweverItIsDisguised)
{
    for (const char* level :
         {"<a>", "<a b='/>'>", "<a><!--</a>-->", "<a><![CDATA[</a>]]>", "<a>&#</a>#1;", "<a>\xF0</a>",
          "<a><?xml version='></a>'?>", "<a><!x</a>", "<a><!DOCTYPE [</a>]>", "<a><!DOCTYPE '</a>'>"}) {
        TiXmlDocument document;
        xml::Parse(QByteArray(level).repeated(100'000), document);
        const TiXmlHandle root(document.RootElement());
        EXPECT_EQ(root.FirstChildElement().FirstChildElement().ToElement(), nullptr) << level;
    }
}
