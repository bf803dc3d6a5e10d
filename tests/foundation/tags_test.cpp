#include "tags.h"

#include <gtest/gtest.h>

namespace {

struct GetCase {
    const char *text;
    const char *name;
    const char *def;
    const char *expected;
};

TEST(TagsTest, GetParametriReadsTheFirstValue)
{
    const GetCase cases[] = {
        {"A<X>1</X>B", "X", "0", "1"},
        {"A<X>1</X>B", "Y", "0", "0"},
        {"<X></X>", "X", "D", "D"},              // an empty value gives the default
        {"<X>1</X>", "x", "D", "D"},             // names are case-sensitive
        {"<X>1</X><X>2</X>", "X", "", "1"},      // the first occurrence counts
        {"<X>1", "X", "D", "D"},                 // no closing tag
        {"</X><X>1", "X", "D", "D"},             // the closing tag only before the opening one
        {"<X>a</X>b</X>", "X", "", "a"},         // the first closing tag ends the value
        {"<URL>http://x.it</URL><Mailto>a@b.it</Mailto>", "Mailto", "", "a@b.it"},
        {"<X> è </X>", "X", "", " è "},          // blanks and UTF-8 kept as they stand
        {"", "X", "", ""},
    };
    for (const GetCase &c : cases)
        EXPECT_EQ(GetParametri(c.text, c.name, c.def), QByteArray(c.expected)) << c.text << " / " << c.name;
}

struct PutCase {
    const char *text;
    const char *name;
    const char *value;
    const char *expected;
};

TEST(TagsTest, PutParametriSetsOrAppendsTheValue)
{
    const PutCase cases[] = {
        {"<X>1</X>", "X", "22", "<X>22</X>"},
        {"", "X", "22", "<X>22</X>"},
        {"<Y>5</Y>", "X", "22", "<Y>5</Y><X>22</X>"},
        {"<X>1</X>  ", "X", "22", "<X>22</X>"},              // the tail loses its trailing blanks
        {"<X>1", "X", "2", "<X>2<X>1"},                     // no closing tag: the whole text follows
        {"a <X>1</X> <Y>2</Y> ", "X", "3", "a <X>3</X> <Y>2</Y>"},
        {"<X>1</X><X>2</X>", "X", "9", "<X>9</X><X>2</X>"}, // only the first occurrence changes
        {"<x>1</x>", "X", "2", "<x>1</x><X>2</X>"},         // names are case-sensitive
        {"<Y>5</Y>  ", "X", "1", "<Y>5</Y>  <X>1</X>"},     // appending keeps the text as it is
        {"<X>1</X>", "X", "", "<X></X>"},
    };
    for (const PutCase &c : cases)
        EXPECT_EQ(PutParametri(c.text, c.name, c.value), QByteArray(c.expected)) << c.text << " / " << c.name;
}

TEST(TagsTest, PutThenGetGivesTheValueBack)
{
    QByteArray text = PutParametri("", "URL", "http://example.it");
    text = PutParametri(text, "Mailto", "info@example.it");
    text = PutParametri(text, "URL", "https://example.it/a");
    EXPECT_EQ(GetParametri(text, "URL", ""), "https://example.it/a");
    EXPECT_EQ(GetParametri(text, "Mailto", ""), "info@example.it");
}

} // namespace
