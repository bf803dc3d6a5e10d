#pragma once

// Text, number and file routines in the xBase manner, on byte strings of
// UTF-8 text. Positions and lengths count bytes from 1; the blank (code 32)
// is the only white space.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Texts
int Len(QByteArrayView s);
QByteArray Substr(QByteArrayView s, int start, int count);
QByteArray LeftEx(QByteArrayView s, int n);
QByteArray LeftStr(QByteArrayView s, int n);
// The first n characters of s, counted as UTF-8 (a byte that is not UTF-8
// counts as one); the view reads them in place.
QByteArray LeftChars(QByteArrayView s, int n);
QByteArrayView LeftCharsView(QByteArrayView s, int n);
QByteArray Right(QByteArrayView s, int n);
int At(QByteArrayView sub, QByteArrayView s);
QByteArray Trim(QByteArrayView s);
QByteArray RTrim(QByteArrayView s);
QByteArray LTrim(QByteArrayView s);
QByteArray AllTrim(QByteArrayView s);
QByteArray Upper(QByteArrayView s);
QByteArray Lower(QByteArrayView s);
// True when a and b are equal but for the case of ASCII letters (the bytes
// of other characters must be equal).
bool SameTextNoCase(QByteArrayView a, QByteArrayView b);
QByteArray Space(int n);
QByteArray Replicate(QByteArrayView s, int n);
QByteArray PadR(QByteArrayView s, int n);
// A UTF-8 text cut or padded with blanks to n characters, not bytes: a code
// of accented letters keeps all of its characters, however many bytes they
// take.
QByteArray PadChars(QByteArrayView s, int n);
QByteArray PadL(QByteArrayView s, int n);
QByteArray PadC(QByteArrayView s, int n);
QByteArray StrTran(QByteArrayView s, QByteArrayView find, QByteArrayView repl);
int Asc(QByteArrayView s);
QByteArray MaxStr(QByteArrayView a, QByteArrayView b);
QByteArray MinStr(QByteArrayView a, QByteArrayView b);
QByteArray IifStr(bool flag, QByteArrayView a, QByteArrayView b);

// Tests
bool Empty(QByteArrayView s);
bool EmptyStrg(QByteArrayView s);
bool IsDigit(QByteArrayView s);
bool IsAlpha(QByteArrayView s);
bool IsLower(QByteArrayView s);
bool IsUpper(QByteArrayView s);

// Numbers as text ("." as decimal point, whatever the locale)
QByteArray Strg(double value, quint16 len, quint16 dec);
QByteArray StrZero(double value, quint16 len, quint16 dec = 0);

// Other values, files and disks
int IifInt(bool flag, int a, int b);
long double IifReal(bool flag, long double a, long double b);
int MaxInt(int a, int b);
int MinInt(int a, int b);
long double MaxReal(long double a, long double b);
long double MinReal(long double a, long double b);
bool FErase(const QString &fileName);
// Free bytes on a drive: 0 and 1 the current folder, 3 the root folder;
// -1 for a drive this system does not know.
qint64 DiskSpace(quint8 drive);
