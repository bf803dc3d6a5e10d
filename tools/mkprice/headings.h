#pragma once

// The one-line heading of an item (RIGA_EDIT): the printed code in brackets,
// then the first sentence of the description or its first words.

#include <QByteArray>
#include <QByteArrayView>

// Longest heading text, in bytes, before it is cut at a word.
inline constexpr int HeadingLength = 120;
// Longest printed code kept inside the brackets.
inline constexpr int BracketCodeLength = 18;

// The first sentence of the text on one line, or its first words up to
// HeadingLength bytes followed by an ellipsis. Line breaks become blanks.
QByteArray FirstSentence(QByteArrayView text);

// "[" + code + "] " + FirstSentence(description); without a code just the
// sentence.
QByteArray ItemHeading(QByteArrayView printedCode, QByteArrayView description);

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
QByteArray CutUtf8(QByteArrayView text, qsizetype bytes);
