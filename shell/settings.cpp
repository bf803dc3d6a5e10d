#include "settings.h"

#include "extend.h"
#include "numbers.h"

#include <array>
#include <optional>

namespace Settings {

namespace {

// The keys of the numbered places, "01" to "26".
const char *placeKey(int place)
{
    static constexpr std::array<const char *, RecentCount> keys = {
        "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
        "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26"};
    return keys.at(size_t(place - 1));
}

QByteArray readText(const IniFile &ini, const Key &k, QByteArrayView def)
{
    return ini.ReadString(k.section, k.key, def);
}

// The stored text converted, or the default text converted when the stored
// one does not convert (the default texts always do).
template <typename T, typename Convert>
Strict<T> readStrict(const IniFile &ini, const Key &k, QByteArrayView def, Convert convert)
{
    T value{};
    if (convert(readText(ini, k, def), value))
        return {value, false};
    convert(def, value);
    return {value, true};
}

} // namespace

Key Recent(int place)
{
    return {Sections::Recenti, placeKey(place)};
}

Key Aggiunta(int place)
{
    return {Sections::Aggiunte, placeKey(place <= AggiunteCount ? place : 0)};
}

QByteArray Read(const IniFile &ini, const TextRead &r)
{
    return readText(ini, r.at, r.def);
}

bool Read(const IniFile &ini, const FlagRead &r)
{
    return readText(ini, r.at, r.def) == "1";
}

Strict<int32_t> Read(const IniFile &ini, const StrictIntRead &r)
{
    return readStrict<int32_t>(ini, r.at, r.def, [](QByteArrayView text, int32_t &v) {
        return StrToIntStrict(text, v);
    });
}

Strict<double> Read(const IniFile &ini, const StrictDecimalRead &r)
{
    return readStrict<double>(ini, r.at, r.def, [](QByteArrayView text, double &v) {
        return StrToFloatStrict(text, v, ',');
    });
}

Strict<TDateTime> Read(const IniFile &ini, const StrictDateRead &r, TDateTime today)
{
    return readStrict<TDateTime>(ini, r.at, DToC(today + r.defDaysFromToday), IniFile::TextToDate);
}

int32_t Read(const IniFile &ini, const LenientIntRead &r)
{
    return ini.ReadInteger(r.at.section, r.at.key, r.def);
}

bool Read(const IniFile &ini, const BoolRead &r)
{
    return ini.ReadBool(r.at.section, r.at.key, r.def);
}

TDateTime Read(const IniFile &ini, const DateRead &r, TDateTime today)
{
    return ini.ReadDate(r.at.section, r.at.key, today + r.defDaysFromToday);
}

void WriteText(IniFile &ini, const Key &k, QByteArrayView value)
{
    ini.WriteString(k.section, k.key, value);
}

void WriteInt(IniFile &ini, const Key &k, int32_t value)
{
    ini.WriteInteger(k.section, k.key, value);
}

} // namespace Settings

QString SettingsPath()
{
    return ScDataPath + NameApp + QStringLiteral(".ini");
}

QByteArray ReadMainSettings()
{
    using namespace Settings;
    const IniFile ini(SettingsPath());
    Sfondo = Read(ini, MainCreate::Sfondo).value;
    StyleOffice = Read(ini, MainCreate::Style).value;
    ColorOffice = Read(ini, MainCreate::Color).value;
    nMostraVoce = Read(ini, MainCreate::MostraVoce).value;
    nMostraRighe = Read(ini, MainCreate::MostraRighe).value;
    nMostraRigheCome = Read(ini, MainCreate::MostraRigheCome).value;
    const QByteArray pacchetto = Read(ini, MainCreate::Pacchetto);
    nCodificaVoci = Read(ini, MainCreate::MostraCodiceCome).value;
    cPathTariffe = QString::fromUtf8(Read(ini, MainCreate::DirEditTariffe));
    return pacchetto;
}

UpdateSchedule ReadUpdateSchedule(TDateTime today)
{
    using namespace Settings;
    IniFile ini(SettingsPath());
    UpdateSchedule schedule;
    schedule.last = Read(ini, MainShow::Update, today);
    schedule.ask = Read(ini, MainShow::Notifica) == 1;
    schedule.frequency = Read(ini, MainShow::Frequenza);
    WriteText(ini, Keys::UpdateModulo, MainShow::ModuloValue);
    WriteText(ini, Keys::UpdateFile, MainShow::FileValue);
    return schedule;
}

void WriteLook()
{
    using namespace Settings;
    // The file is read again between the writes, so that each starts from
    // the file as it then stands.
    std::optional<IniFile> ini(std::in_place, SettingsPath());
    WriteInt(*ini, Keys::Sfondo, Sfondo);
    ini.emplace(SettingsPath());
    WriteInt(*ini, Keys::Style, StyleOffice);
    ini.emplace(SettingsPath());
    WriteInt(*ini, Keys::Color, ColorOffice);
}
