#include "inifile.h"

#include "apperror.h"
#include "clipunit.h"
#include "numbers.h"
#include "safefile.h"

#include <QFile>
#include <QLockFile>

namespace {

QByteArrayView trimBlanks(QByteArrayView s)
{
    while (!s.isEmpty() && s.front() == ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

// A value is one line of the file: a line break inside it would start a new
// line, so it is stored as a blank.
QByteArray oneLine(QByteArrayView value)
{
    QByteArray line = value.toByteArray();
    for (char &c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

// One to maxDigits digits and nothing else.
bool readNumber(QByteArrayView text, int maxDigits, uint16_t &n)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = uint16_t(n * 10 + (c - '0'));
    }
    return true;
}

// How long a change waits for another copy's change of the settings file:
// one takes milliseconds.
constexpr int LockWaitMs = 5000;

// The largest settings file that is read. The program itself writes a few
// kilobytes: even with every path it keeps (26 recent files, 3 added
// folders, 6 folders of the options) at the longest a path can be, 4 KiB,
// the file stays under 200 KiB. Anything larger is not the program's file,
// and reading it would only cost memory and time at every start.
constexpr qint64 MaxSettingsBytes = 1 << 20;

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    QFile file;
    bool missing = false;
    if (!OpenRegularFile(path, file, &missing)) {
        m_unreadable = !missing;
        return;
    }
    const QByteArray content = file.read(MaxSettingsBytes + 1);
    if (content.size() > MaxSettingsBytes || file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return;
    }
    Load(content);
}

void IniFile::Load(QByteArray content)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView trimmed = trimBlanks(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            m_sections.append({trimmed.sliced(1, trimmed.size() - 2).toByteArray(), {}});
            continue;
        }
        if (m_sections.isEmpty()) {
            m_leading.append(line);
            continue;
        }
        if (trimmed.isEmpty())
            continue; // blank lines inside the file are written anew between sections
        const qsizetype equal = line.indexOf('=');
        const QByteArrayView key = equal < 0 ? QByteArrayView() : trimBlanks(QByteArrayView(line).first(equal));
        const bool comment = trimmed.front() == ';' || trimmed.front() == '#';
        if (comment || key.isEmpty())
            m_sections.back().entries.append({{}, line, true});
        else
            m_sections.back().entries.append({key.toByteArray(), line.mid(equal + 1), false});
    }
}

const IniFile::Entry *IniFile::Find(QByteArrayView section, QByteArrayView key) const
{
    for (const Section &s : m_sections) {
        if (!SameTextNoCase(s.name, section))
            continue;
        for (const Entry &e : s.entries)
            if (!e.kept && SameTextNoCase(e.key, key))
                return &e;
    }
    return nullptr;
}

bool IniFile::ValueExists(QByteArrayView section, QByteArrayView key) const
{
    return Find(section, key) != nullptr;
}

QByteArray IniFile::ReadString(QByteArrayView section, QByteArrayView key, QByteArrayView def) const
{
    const Entry *e = Find(section, key);
    return e ? e->value : def.toByteArray();
}

int32_t IniFile::ReadInteger(QByteArrayView section, QByteArrayView key, int32_t def) const
{
    const Entry *e = Find(section, key);
    int32_t value = def;
    if (e)
        StrToIntStrict(e->value, value);
    return value;
}

bool IniFile::ReadBool(QByteArrayView section, QByteArrayView key, bool def) const
{
    const Entry *e = Find(section, key);
    if (!e || e->value.isEmpty())
        return def;
    return e->value.front() == '1';
}

TDateTime IniFile::ReadDate(QByteArrayView section, QByteArrayView key, TDateTime def) const
{
    const Entry *e = Find(section, key);
    TDateTime date = def;
    if (e)
        TextToDate(e->value, date);
    return date;
}

bool IniFile::TextToDate(QByteArrayView text, TDateTime &date)
{
    const qsizetype first = text.indexOf('/');
    const qsizetype second = first < 0 ? -1 : text.indexOf('/', first + 1);
    if (second < 0)
        return false;
    uint16_t day, month, year;
    if (!readNumber(text.first(first), 2, day)
        || !readNumber(text.sliced(first + 1, second - first - 1), 2, month)
        || text.size() - second - 1 != 4 || !readNumber(text.sliced(second + 1), 4, year))
        return false;
    return TryEncodeDate(year, month, day, date);
}

void LockedIniFile::Set(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const QByteArray line = oneLine(value);
    Section *target = nullptr;
    for (Section &s : m_sections) {
        if (!SameTextNoCase(s.name, section))
            continue;
        for (Entry &e : s.entries) {
            if (!e.kept && SameTextNoCase(e.key, key)) {
                e.value = line;
                return;
            }
        }
        if (!target)
            target = &s;
    }
    if (!target) {
        m_sections.append({section.toByteArray(), {}});
        target = &m_sections.back();
    }
    target->entries.append({key.toByteArray(), line, false});
}

void LockedIniFile::WriteString(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    if (section.isEmpty() || key.isEmpty())
        return;
    Set(section, key, value);
    Save();
}

void LockedIniFile::WriteStrings(QByteArrayView section, const QList<std::pair<QByteArray, QByteArray>> &values)
{
    if (section.isEmpty())
        return;
    for (const auto &[key, value] : values) {
        if (!key.isEmpty())
            Set(section, key, value);
    }
    Save();
}

void LockedIniFile::WriteInteger(QByteArrayView section, QByteArrayView key, int32_t value)
{
    WriteString(section, key, QByteArray::number(value));
}

void LockedIniFile::WriteBool(QByteArrayView section, QByteArrayView key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void LockedIniFile::WriteDate(QByteArrayView section, QByteArrayView key, TDateTime value)
{
    WriteString(section, key, DToC(value));
}

void IniFile::Save() const
{
    if (m_unreadable)
        throw AppError(QStringLiteral("Impossibile leggere il file delle impostazioni: ") + m_path);

    QByteArray text;
    for (const QByteArray &line : m_leading)
        text += line + '\n';
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += '[' + m_sections[i].name + "]\n";
        for (const Entry &e : m_sections[i].entries) {
            if (!e.kept)
                text += e.key + '=';
            text += e.value + '\n';
        }
    }

    // A reader sees either the old file or the new one, whole; a write
    // that fails leaves the old one.
    if (!SaveWholeFile(m_path, text))
        throw AppError(QStringLiteral("Impossibile scrivere il file delle impostazioni: ") + m_path);
}

IniLock::IniLock(const QString &iniPath)
{
    // Anything but a regular file in the lock's place is not used: the
    // change goes on without the lock.
    const QString path = iniPath + QStringLiteral(".lock");
    if (!NothingOrRegularFile(path))
        return;
    m_lock = std::make_unique<QLockFile>(path);
    m_lock->tryLock(LockWaitMs);
}

IniLock::~IniLock() = default;

LockedIniFile::LockedIniFile(const QString &path)
    : IniLock(path), IniFile(path)
{
}
