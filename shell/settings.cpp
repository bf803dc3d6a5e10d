/*
 * Reads and writes the settings file for each window and dialog, using the section, key and
 * default given by each reader descriptor in settings.h. The overloads of Read differ only by
 * descriptor type: strict readers convert and fall back to their default text, flags compare with
 * "1", and lenient readers leave fallback to IniFile. The readGantt and readText templates work on
 * either the settings file or a tagged parameter text, so the scheduling values read the same from
 * both. Routines that write open a LockedIniFile for their whole body and release it on return or
 * when an exception is thrown.
 */
#include "settings.h"

#include "extend.h"
#include "floattext.h"
#include "notifier.h"
#include "numbers.h"
#include "tags.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <array>

namespace Settings {

namespace {

// The keys of the numbered places, "01" to "26".
const char *placeKey(int place)
{
    // Place 1 gives index 0, "01". Place 0 becomes size_t(-1), which at() rejects by throwing
    // std::out_of_range, as it does for any index past the table.
    static constexpr std::array<const char *, RecentCount> keys = {
        "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
        "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26"};
    return keys.at(size_t(place - 1));
}

// This overload and the TaggedText one below let the templates read one descriptor from either
// source. Overload resolution picks the right one from the source's type.
QByteArray readText(const IniFile &ini, const Key &k, QByteArrayView def)
{
    return ini.ReadString(k.section, k.key, def);
}

// A tagged parameter text read as the settings file is: each value under
// its key's name, with the reader's default for a value absent or empty.
struct TaggedText {
    QByteArrayView text;
};

// Only the key's name is passed, so keys of different sections that share a name would read the
// same tagged value.
QByteArray readText(const TaggedText &t, const Key &k, QByteArrayView def)
{
    return GetParametri(t.text, k.key, def);
}

// The stored text converted, or the default text converted when the stored
// one does not convert (the default texts always do).
template <typename T, typename Source, typename Convert>
Strict<T> readStrict(const Source &source, const Key &k, QByteArrayView def, Convert convert)
{
    // Zero-initialised so that value is defined before convert writes to it.
    T value{};
    // An absent key also lands here, because ReadString hands back def, which converts. So
    // badValue is false for it. Example: MostraRighe stored as "abc" fails, and the next lines
    // give {3, true} from "3".
    if (convert(readText(source, k, def), value))
        return {value, false};
    // The result is ignored; the descriptors' default texts are the ones that convert.
    convert(def, value);
    return {value, true};
}

template <typename Source>
bool readFlag(const Source &source, const FlagRead &r)
{
    // Only the exact text "1" counts: "01", "true" or " 1" all read as off.
    return readText(source, r.at, r.def) == "1";
}

template <typename Source>
Strict<int32_t> readStrictInt(const Source &source, const StrictIntRead &r)
{
    return readStrict<int32_t>(source, r.at, r.def, [](QByteArrayView text, int32_t &v) {
        return StrToIntStrict(text, v);
    });
}

template <typename Source>
Strict<double> readStrictDecimal(const Source &source, const StrictDecimalRead &r)
{
    return readStrict<double>(source, r.at, r.def, [](QByteArrayView text, double &v) {
        // The ',' separator matches the default texts such as "26,89", which give 26.89.
        return StrToFloatStrict(text, v, ',');
    });
}

template <typename Source>
Strict<TDateTime> readStrictDate(const Source &source, const StrictDateRead &r, TDateTime today)
{
    // The default date goes through DToC and back through TextToDate, so it takes the same path as
    // a stored one. For example, DataSmobilizzo's 173 gives today plus 173 days.
    return readStrict<TDateTime>(source, r.at, DToC(today + r.defDaysFromToday), IniFile::TextToDate);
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
    return readFlag(ini, r);
}

Strict<int32_t> Read(const IniFile &ini, const StrictIntRead &r)
{
    return readStrictInt(ini, r);
}

Strict<double> Read(const IniFile &ini, const StrictDecimalRead &r)
{
    return readStrictDecimal(ini, r);
}

Strict<TDateTime> Read(const IniFile &ini, const StrictDateRead &r, TDateTime today)
{
    return readStrictDate(ini, r, today);
}

int32_t Read(const IniFile &ini, const LenientIntRead &r)
{
    // No strict conversion and no badValue here: ReadInteger alone decides what unconvertible text
    // gives.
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

QByteArray Read(const IniFile &ini, const FolderRead &r)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The default is the documents folder plus the descriptor's tail. For example,
    // "/Calvenara/Prezzari" is appended to it, and the result is encoded as UTF-8 to match the
    // byte texts stored in the file.
    return readText(ini, r.at, (documents + QString::fromUtf8(r.underDocuments)).toUtf8());
}

void WriteText(LockedIniFile &ini, const Key &k, QByteArrayView value)
{
    ini.WriteString(k.section, k.key, value);
}

void WriteInt(LockedIniFile &ini, const Key &k, int32_t value)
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
    // Every strict read keeps only .value, dropping badValue, and numbers out of range are stored
    // as they are.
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
    UpdateSchedule schedule;
    try {
        // The file is held locked across both the reads and the two writes, so the writes follow
        // the reads under one lock.
        LockedIniFile ini(SettingsPath());
        schedule.last = Read(ini, MainShow::Update, today);
        // Only a stored 1 means ask; 0 or any other number means do not.
        schedule.ask = Read(ini, MainShow::Notifica) == 1;
        schedule.frequency = Read(ini, MainShow::Frequenza);
        WriteText(ini, Keys::UpdateModulo, MainShow::ModuloValue);
        WriteText(ini, Keys::UpdateFile, MainShow::FileValue);
    } catch (const AppError &e) {
        // Told once the lock is let go: another copy's change need not wait
        // for the message's OK.
        SettingsNotSaved(e);
    }
    return schedule;
}

void WriteLook()
{
    using namespace Settings;
    // There is no catch here, so a failure to open or write reaches the caller as AppError.
    LockedIniFile ini(SettingsPath());
    WriteInt(ini, Keys::Sfondo, Sfondo);
    WriteInt(ini, Keys::Style, StyleOffice);
    WriteInt(ini, Keys::Color, ColorOffice);
}

TDateTime Today()
{
    const QDate date = QDate::currentDate();
    return EncodeDate(uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day()));
}

QByteArray UpdateServiceAddress()
{
    // Each call opens the file afresh with a temporary IniFile and reads one value.
    return Settings::Read(IniFile(SettingsPath()), Settings::UpdateCheck::Servizio);
}

QByteArray ProbeAddress()
{
    return Settings::Read(IniFile(SettingsPath()), Settings::UpdateCheck::Sonda);
}

void PostponeUpdate(int32_t days, TDateTime today)
{
    using namespace Settings;
    LockedIniFile ini(SettingsPath());
    // The default here is 0 days, unlike -1 in MainShow. With "Update" absent and days 7, the new
    // date is today plus 7.
    const TDateTime last = Read(ini, DeclineUpdate::Update, today);
    ini.WriteDate(Keys::Update.section, Keys::Update.key, last + days);
}

namespace {

// The scheduling page's values, from the settings file or a tagged text.
template <typename Source>
GanttSettings readGantt(const Source &source, TDateTime today)
{
    using namespace Settings;
    namespace O = OptionsDialog;
    GanttSettings g;
    g.AllestimentoSbobilizzo = readFlag(source, O::AllestimentoSbobilizzo);
    for (int kind = 0; kind < 3; ++kind)
        g.MO[kind].on = readFlag(source, O::Manodopera[kind].on);
    g.GGFestivita = readFlag(source, O::GGFestivita);
    g.GGDomeniche = readFlag(source, O::GGDomeniche);
    g.GGSabati = readFlag(source, O::GGSabati);
    g.DataAllestimento = readStrictDate(source, O::DataAllestimento, today).value;
    g.DataSmobilizzo = readStrictDate(source, O::DataSmobilizzo, today).value;
    g.GGAllestimento = readStrictInt(source, O::GGAllestimento).value;
    g.GGSmobilizzo = readStrictInt(source, O::GGSmobilizzo).value;
    for (int kind = 0; kind < 3; ++kind)
        g.MO[kind].nro = readStrictInt(source, O::Manodopera[kind].nro).value;
    g.Vincoli = readStrictInt(source, O::Vincoli).value;
    // For example, a stored 5 or -2 becomes 0, while -1 ("none chosen") is kept.
    if (g.Vincoli < -1 || g.Vincoli > 3)
        g.Vincoli = 0;
    for (int kind = 0; kind < 3; ++kind)
        g.MO[kind].costo = readStrictDecimal(source, O::Manodopera[kind].costo).value;
    return g;
}

} // namespace

GanttSettings GanttFromParametri(QByteArrayView text, TDateTime today)
{
    // Wrapping the text in TaggedText makes readGantt resolve to the GetParametri overload of
    // readText.
    return readGantt(Settings::TaggedText{text}, today);
}

QByteArray GanttToParametri(QByteArrayView text, const GanttSettings &g)
{
    using namespace Settings;
    namespace O = OptionsDialog;
    QByteArray params = text.toByteArray();
    // Each put returns a new text with that name's value replaced or added, and the next put works
    // on it.
    const auto put = [&params](const Key &k, const QByteArray &value) { params = PutParametri(params, k.key, value); };
    const auto flag = [](bool on) { return QByteArray(on ? "1" : "0"); };
    put(Keys::AllestimentoSbobilizzo, flag(g.AllestimentoSbobilizzo));
    put(Keys::DataAllestimento, DToC(g.DataAllestimento));
    put(Keys::GGAllestimento, QByteArray::number(g.GGAllestimento));
    put(Keys::DataSmobilizzo, DToC(g.DataSmobilizzo));
    put(Keys::GGSmobilizzo, QByteArray::number(g.GGSmobilizzo));
    for (int kind = 0; kind < 3; ++kind) {
        put(O::Manodopera[kind].on.at, flag(g.MO[kind].on));
        put(O::Manodopera[kind].nro.at, QByteArray::number(g.MO[kind].nro));
        // PutFloat writes costs with "," so that GanttFromParametri can read them back.
        put(O::Manodopera[kind].costo.at, PutFloat(g.MO[kind].costo));
    }
    put(Keys::GGFestivita, flag(g.GGFestivita));
    put(Keys::GGDomeniche, flag(g.GGDomeniche));
    put(Keys::GGSabati, flag(g.GGSabati));
    put(Keys::Vincoli, QByteArray::number(g.Vincoli));
    return params;
}

OptionsSettings ReadOptions(TDateTime today)
{
    using namespace Settings;
    namespace O = OptionsDialog;
    const IniFile ini(SettingsPath());
    // The number of a stored choice: its place among the choices' texts, 0 for any other text.
    const auto choice = [&ini](const TextRead &r, std::initializer_list<const char *> texts) {
        const QByteArray stored = Read(ini, r);
        int32_t n = 1;
        for (const char *text : texts) {
            if (stored == text)
                return n;
            ++n;
        }
        return 0;
    };
    OptionsSettings o;
    o.AreaLavoro = Read(ini, O::AreaLavoro);
    o.ControlloFormale = Read(ini, O::ControlloFormale);
    o.LastRowEdit = Read(ini, O::LastRowEdit);
    o.ExplicitFormule = Read(ini, O::ExplicitFormule);
    o.ParzialiManu = Read(ini, O::ParzialiManu);
    o.StampaDateMisurazioni = Read(ini, O::StampaDateMisurazioni);
    o.StampaTestoAggiuntivoCorpi = Read(ini, O::StampaTestoAggiuntivoCorpi);
    o.MostraVoce = choice(O::MostraVoce, {"1", "2", "3"});
    o.MostraRighe = Read(ini, O::MostraRighe).value;
    o.MostraRigheCome = choice(O::MostraRigheCome, {"1", "2"});
    o.Backup = Read(ini, O::Backup);
    o.Documento = Read(ini, O::Documento);
    o.CtrlFormaleUp = Read(ini, O::CtrlFormaleUp);
    o.SaveAuto = Read(ini, O::SaveAuto);
    o.SaveMinuti = Read(ini, O::SaveMinuti);
    o.SaveAutoFile = Read(ini, O::SaveAutoFile);
    o.DirEditLavori = Read(ini, O::DirEditLavori);
    o.DirEditTariffe = Read(ini, O::DirEditTariffe);
    o.DirEditSave = Read(ini, O::DirEditSave);
    o.DirEditBackup = Read(ini, O::DirEditBackup);
    o.DirEditMedia = Read(ini, O::DirEditMedia);
    o.DirEditFasi = Read(ini, O::DirEditFasi);
    // Reading from ini here makes readGantt take the IniFile overload, so section and key both
    // apply.
    o.Gantt = readGantt(ini, today);
    o.Notifica = Read(ini, O::Notifica);
    o.Frequenza = Read(ini, O::Frequenza);
    return o;
}

namespace {

// This is shared by WriteOptions and WriteUpdateSchedule. Only a changed frequency resets "Update"
// to today, so the schedule restarts from the day of the change.
void writeSchedule(LockedIniFile &ini, int32_t notifica, int32_t frequenza, bool frequencyChanged, TDateTime today)
{
    using namespace Settings;
    WriteInt(ini, Keys::Notifica, notifica);
    WriteInt(ini, Keys::Frequenza, frequenza);
    if (frequencyChanged)
        ini.WriteDate(Keys::Update.section, Keys::Update.key, today);
}

} // namespace

void WriteOptions(const OptionsSettings &o, bool frequencyChanged, TDateTime today)
{
    using namespace Settings;
    LockedIniFile ini(SettingsPath());
    const auto flag = [&ini](const Key &k, bool on) { ini.WriteBool(k.section, k.key, on); };
    // The keys are written in the order listed, each as a bool through the flag lambda.
    for (const auto &[key, on] : {std::pair{Keys::AreaLavoro, o.AreaLavoro},
                                  {Keys::InformazioniCelle, o.InformazioniCelle},
                                  {Keys::LineeOrizzontali, o.LineeOrizzontali},
                                  {Keys::LineeVerticali, o.LineeVerticali},
                                  {Keys::BarraLavorazioni, o.BarraLavorazioni},
                                  {Keys::TreeLavorazioni, o.TreeLavorazioni},
                                  {Keys::PrefissoVoce, o.PrefissoVoce},
                                  {Keys::SottolivelliLavorazioni, o.SottolivelliLavorazioni},
                                  {Keys::ControlloFormale, o.ControlloFormale},
                                  {Keys::LastRowEdit, o.LastRowEdit},
                                  {Keys::ExplicitFormule, o.ExplicitFormule},
                                  {Keys::ScorporaUISpeciali, o.ScorporaUISpeciali},
                                  {Keys::ParzialiManu, o.ParzialiManu},
                                  {Keys::StampaDateMisurazioni, o.StampaDateMisurazioni},
                                  {Keys::StampaTestoAggiuntivoCorpi, o.StampaTestoAggiuntivoCorpi}})
        flag(key, on);
    // A MostraVoce of 0, from an unrecognised stored text, leaves the key as it stands in the
    // file.
    if (o.MostraVoce >= 1 && o.MostraVoce <= 3)
        WriteInt(ini, Keys::MostraVoce, o.MostraVoce);
    WriteInt(ini, Keys::MostraRighe, o.MostraRighe);
    if (o.MostraRigheCome == 1 || o.MostraRigheCome == 2)
        WriteInt(ini, Keys::MostraRigheCome, o.MostraRigheCome);
    for (const auto &[key, on] : {std::pair{Keys::Backup, o.Backup},
                                  {Keys::Documento, o.Documento},
                                  {Keys::CtrlFormaleUp, o.CtrlFormaleUp},
                                  {Keys::SaveAuto, o.SaveAuto}})
        flag(key, on);
    WriteInt(ini, Keys::SaveMinuti, o.SaveMinuti);
    // A SaveAutoFile outside 1 to 3 leaves the stored value untouched, as MostraRigheCome does
    // above.
    if (o.SaveAutoFile >= 1 && o.SaveAutoFile <= 3)
        WriteInt(ini, Keys::SaveAutoFile, o.SaveAutoFile);
    // Pointers to the folder texts are kept in the pairs, so the byte arrays are not copied.
    for (const auto &[key, folder] : {std::pair{Keys::DirEditLavori, &o.DirEditLavori},
                                      {Keys::DirEditTariffe, &o.DirEditTariffe},
                                      {Keys::DirEditSave, &o.DirEditSave},
                                      {Keys::DirEditBackup, &o.DirEditBackup},
                                      {Keys::DirEditMedia, &o.DirEditMedia},
                                      {Keys::DirEditFasi, &o.DirEditFasi}})
        WriteText(ini, key, *folder);
    writeSchedule(ini, o.Notifica, o.Frequenza, frequencyChanged, today);
}

void WriteUpdateSchedule(int32_t notifica, int32_t frequenza, bool frequencyChanged, TDateTime today)
{
    LockedIniFile ini(SettingsPath());
    writeSchedule(ini, notifica, frequenza, frequencyChanged, today);
}

QUrl MakerPage(const QString &path)
{
    QString site = QString::fromUtf8(Settings::Read(IniFile(SettingsPath()), Settings::Maker::SitoWeb));
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return QUrl(site + path, QUrl::StrictMode);
}

QString SupportAddress()
{
    return QString::fromUtf8(Settings::Read(IniFile(SettingsPath()), Settings::Maker::Supporto));
}

void AddAggiunta(const QByteArray &folder)
{
    using namespace Settings;
    LockedIniFile ini(SettingsPath());
    QList<QByteArray> kept;
    for (int place = 1; place <= AggiunteCount; ++place) {
        // Each old entry is kept only if it differs from folder and is still an existing
        // directory, in place order.
        const QByteArray old = Read(ini, TextRead{Aggiunta(place), ""});
        if (old != folder && QFileInfo(QString::fromUtf8(old)).isDir())
            kept.append(old);
    }
    // Place 1 is always the new folder; places 2 and 3 take kept[0] and kept[1] when they exist.
    // For example, with A, B, C stored and folder B, the result is B, A, C; with folder D, it is
    // D, A, B and C is dropped.
    WriteText(ini, Aggiunta(1), folder);
    for (int place = 2; place <= AggiunteCount; ++place) {
        const Key key = Aggiunta(place);
        // A place with nothing left to hold is emptied only if it still has text, which avoids a
        // needless write.
        if (kept.size() >= place - 1)
            WriteText(ini, key, kept[place - 2]);
        else if (!Read(ini, TextRead{key, ""}).isEmpty())
            WriteText(ini, key, "");
    }
}

void SettingsNotSaved(const AppError &failure)
{
    // The set lives for the whole run and is keyed by the file's path, so only the first failure
    // for a given path shows a message.
    static QSet<QString> told;
    if (told.contains(SettingsPath()))
        return;
    told.insert(SettingsPath());
    notifier().Warning(NameApp, failure.message() +
                                    QStringLiteral("\n\nIl programma continua, ma le impostazioni non saranno salvate."));
}
