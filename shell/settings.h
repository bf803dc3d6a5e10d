#pragma once

// The settings file ScDataPath + NameApp + ".ini": every section and key
// that the program reads or writes, and for each reader its own default and
// conversion (the readers of one key do not agree on its default). Each
// routine opens the file, reads or writes, and lets it go before it returns;
// a routine that writes opens it as a LockedIniFile.

#include "apperror.h"
#include "dates.h"
#include "inifile.h"
#include "workfolders.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>

namespace Settings {

struct Key {
    const char *section;
    const char *key;
};

// Readers, by conversion. A strict reader's default is a text that the
// conversion turns into the value.
struct TextRead {          // the text as it stands (a reader may compare it with "1", "2", "3")
    Key at;
    const char *def;
};
struct FlagRead {          // on only for the exact text "1"
    Key at;
    const char *def;
};
struct StrictIntRead {     // a whole number
    Key at;
    const char *def;
};
struct StrictDecimalRead { // a decimal number with "," as separator
    Key at;
    const char *def;
};
struct StrictDateRead {    // a date; the default is today plus some days, as date text
    Key at;
    int32_t defDaysFromToday;
};
struct LenientIntRead {    // a value that is no whole number gives the default
    Key at;
    int32_t def;
};
struct BoolRead {          // on when the first character is "1"
    Key at;
    bool def;
};
struct DateRead {          // a value that is no date gives the default, today plus some days
    Key at;
    int32_t defDaysFromToday;
};
struct FolderRead {        // a folder; the default lies in the user's documents folder
    Key at;
    const char *underDocuments;
};

// The value of a strict reader. A value that is present but cannot be
// converted (empty text included) gives the reader's default, never an
// error: a window must not be left half built. badValue tells that it did.
template <typename T>
struct Strict {
    T value;
    bool badValue;
};

QByteArray Read(const IniFile &ini, const TextRead &r);
bool Read(const IniFile &ini, const FlagRead &r);
Strict<int32_t> Read(const IniFile &ini, const StrictIntRead &r);
Strict<double> Read(const IniFile &ini, const StrictDecimalRead &r);
Strict<TDateTime> Read(const IniFile &ini, const StrictDateRead &r, TDateTime today);
int32_t Read(const IniFile &ini, const LenientIntRead &r);
bool Read(const IniFile &ini, const BoolRead &r);
TDateTime Read(const IniFile &ini, const DateRead &r, TDateTime today);
QByteArray Read(const IniFile &ini, const FolderRead &r);

void WriteText(LockedIniFile &ini, const Key &k, QByteArrayView value);
void WriteInt(LockedIniFile &ini, const Key &k, int32_t value);

namespace Sections {
inline constexpr char Interfaccia[] = "INTERFACCIA";
inline constexpr char AttributiVoce[] = "ATTRIBUTI VOCE";
inline constexpr char Prodotto[] = "PRODOTTO";
inline constexpr char Path[] = "PATH";
inline constexpr char Aggiornamento[] = "AGGIORNAMENTO";
inline constexpr const char *Recenti = RecentSection;
inline constexpr char Aggiunte[] = "AGGIUNTE";
inline constexpr char Debug[] = "DEBUG";
inline constexpr char Mostra[] = "MOSTRA";
inline constexpr char Avvio[] = "AVVIO";
inline constexpr char Opzioni[] = "OPZIONI";
inline constexpr char Salvataggio[] = "SALVATAGGIO";
inline constexpr char Gantt[] = "GANTT";
} // namespace Sections

namespace Keys {
using namespace Sections;
// The look
inline constexpr Key Sfondo{Interfaccia, "Sfondo"};
inline constexpr Key Style{Interfaccia, "Style"};
inline constexpr Key Color{Interfaccia, "Color"};
// How the book shows an item
inline constexpr Key MostraVoce{AttributiVoce, "MostraVoce"};
inline constexpr Key MostraRighe{AttributiVoce, "MostraRighe"};
inline constexpr Key MostraRigheCome{AttributiVoce, "MostraRigheCome"};
inline constexpr Key MostraCodiceCome{AttributiVoce, "MostraCodiceCome"};
// Product labels (never written)
inline constexpr Key Pacchetto{Prodotto, "Pacchetto"};
inline constexpr Key Modulo{Prodotto, "Modulo"};
inline constexpr Key SitoWeb{Prodotto, "SitoWeb"};
inline constexpr Key Supporto{Prodotto, "Supporto"};
// Default folders
inline constexpr Key DirEditTariffe{Path, "DirEditTariffe"};
inline constexpr Key DirEditLavori{Path, "DirEditLavori"};
inline constexpr Key DirEditSave{Path, "DirEditSave"};
inline constexpr Key DirEditBackup{Path, "DirEditBackup"};
inline constexpr Key DirEditMedia{Path, "DirEditMedia"};
inline constexpr Key DirEditFasi{Path, "DirEditFasi"};
// The update check's schedule
inline constexpr Key Update{Aggiornamento, "Update"};
inline constexpr Key Notifica{Aggiornamento, "Notifica"};
inline constexpr Key Frequenza{Aggiornamento, "Frequenza"};
inline constexpr Key UpdateModulo{Aggiornamento, "Modulo"};
inline constexpr Key UpdateFile{Aggiornamento, "File"};
inline constexpr Key Servizio{Aggiornamento, "Servizio"}; // the update service's address (never written)
inline constexpr Key Sonda{Aggiornamento, "Sonda"};       // the connectivity probe's page (never written)
// The open command's test switch (never written)
inline constexpr Key Tariffa{Debug, "Tariffa"};
inline constexpr Key FileTariffa{Debug, "FileTariffa"};
// The options dialog's hidden pages
inline constexpr Key AreaLavoro{Mostra, "AreaLavoro"};
inline constexpr Key InformazioniCelle{Mostra, "InformazioniCelle"};             // written only
inline constexpr Key LineeOrizzontali{Mostra, "LineeOrizzontali"};               // written only
inline constexpr Key LineeVerticali{Mostra, "LineeVerticali"};                   // written only
inline constexpr Key BarraLavorazioni{Mostra, "BarraLavorazioni"};               // written only
inline constexpr Key TreeLavorazioni{Mostra, "TreeLavorazioni"};                 // written only
inline constexpr Key PrefissoVoce{Mostra, "PrefissoVoce"};                       // written only
inline constexpr Key SottolivelliLavorazioni{Mostra, "SottolivelliLavorazioni"}; // written only
inline constexpr Key ControlloFormale{Avvio, "ControlloFormale"};
inline constexpr Key LastRowEdit{Opzioni, "LastRowEdit"};
inline constexpr Key ExplicitFormule{Opzioni, "ExplicitFormule"};
inline constexpr Key ScorporaUISpeciali{Opzioni, "ScorporaUISpeciali"};           // written only
inline constexpr Key ParzialiManu{Opzioni, "ParzialiManu"};
inline constexpr Key StampaDateMisurazioni{Opzioni, "StampaDateMisurazioni"};
inline constexpr Key StampaTestoAggiuntivoCorpi{Opzioni, "StampaTestoAggiuntivoCorpi"};
inline constexpr Key Backup{Salvataggio, "Backup"};
inline constexpr Key Documento{Salvataggio, "Documento"};
inline constexpr Key CtrlFormaleUp{Salvataggio, "CtrlFormaleUp"};
inline constexpr Key SaveAuto{Salvataggio, "SaveAuto"};
inline constexpr Key SaveMinuti{Salvataggio, "SaveMinuti"};
inline constexpr Key SaveAutoFile{Salvataggio, "SaveAutoFile"};
inline constexpr Key AllestimentoSbobilizzo{Gantt, "AllestimentoSbobilizzo"};
inline constexpr Key MOSpecializzata{Gantt, "MOSpecializzata"};
inline constexpr Key MOQualificata{Gantt, "MOQualificata"};
inline constexpr Key MOComune{Gantt, "MOComune"};
inline constexpr Key GGFestivita{Gantt, "GGFestivita"};
inline constexpr Key GGDomeniche{Gantt, "GGDomeniche"};
inline constexpr Key GGSabati{Gantt, "GGSabati"};
inline constexpr Key DataAllestimento{Gantt, "DataAllestimento"};
inline constexpr Key DataSmobilizzo{Gantt, "DataSmobilizzo"};
inline constexpr Key GGAllestimento{Gantt, "GGAllestimento"};
inline constexpr Key GGSmobilizzo{Gantt, "GGSmobilizzo"};
inline constexpr Key NroMOSpecializzata{Gantt, "NroMOSpecializzata"};
inline constexpr Key NroMOQualificata{Gantt, "NroMOQualificata"};
inline constexpr Key NroMOComune{Gantt, "NroMOComune"};
inline constexpr Key Vincoli{Gantt, "Vincoli"};
inline constexpr Key CostoMOSpecializzata{Gantt, "CostoMOSpecializzata"};
inline constexpr Key CostoMOQualificata{Gantt, "CostoMOQualificata"};
inline constexpr Key CostoMOComune{Gantt, "CostoMOComune"};
} // namespace Keys

// The recent-files list "RECENTI" "01" to "26" and the added folders
// "AGGIUNTE" "01" to "03", place 1 the most recent; empty by default.
inline constexpr int AggiunteCount = 3;
Key Recent(int place);
Key Aggiunta(int place);

// The splash screen's creation.
namespace Splash {
inline constexpr StrictIntRead Sfondo{Keys::Sfondo, "0"};
inline constexpr StrictIntRead Style{Keys::Style, "1"};
inline constexpr StrictIntRead Color{Keys::Color, "1"};
inline constexpr TextRead Pacchetto{Keys::Pacchetto, "Calvenara"};
inline constexpr TextRead Modulo{Keys::Modulo, "Indefinito"};
} // namespace Splash

// The main window's creation.
namespace MainCreate {
inline constexpr StrictIntRead Sfondo{Keys::Sfondo, "0"};
inline constexpr StrictIntRead Style{Keys::Style, "1"};
inline constexpr StrictIntRead Color{Keys::Color, "1"};
inline constexpr StrictIntRead MostraVoce{Keys::MostraVoce, "1"};
inline constexpr StrictIntRead MostraRighe{Keys::MostraRighe, "3"};
inline constexpr StrictIntRead MostraRigheCome{Keys::MostraRigheCome, "1"};
inline constexpr TextRead Pacchetto{Keys::Pacchetto, "New"};
inline constexpr StrictIntRead MostraCodiceCome{Keys::MostraCodiceCome, "1"};
inline constexpr FolderRead DirEditTariffe{Keys::DirEditTariffe, "/Calvenara/Tariffe/OOPP"};
} // namespace MainCreate

// The main window's show: the update schedule, then two writes.
namespace MainShow {
inline constexpr DateRead Update{Keys::Update, -1};
inline constexpr LenientIntRead Notifica{Keys::Notifica, 1};
inline constexpr LenientIntRead Frequenza{Keys::Frequenza, 1};
inline constexpr char ModuloValue[] = "7";
inline constexpr char FileValue[] = "";
} // namespace MainShow

// The open command's test switch.
namespace OpenCommand {
inline constexpr FlagRead Tariffa{Keys::Tariffa, "0"};
inline constexpr TextRead FileTariffa{Keys::FileTariffa, ""};
} // namespace OpenCommand

// Declining an update: the date read, moved on, is written back to "Update".
namespace DeclineUpdate {
inline constexpr DateRead Update{Keys::Update, 0};
} // namespace DeclineUpdate

// Where the update check asks: the update service, and the page of a public
// site whose answer tells that the connection works.
namespace UpdateCheck {
inline constexpr TextRead Servizio{Keys::Servizio, "https://www.calvenara.it"};
inline constexpr TextRead Sonda{Keys::Sonda, "https://www.example.com/"};
} // namespace UpdateCheck

// The account page's initialisation.
namespace AccountPage {
inline constexpr TextRead Pacchetto{Keys::Pacchetto, "New"};
} // namespace AccountPage

// The maker's web site (the pages' links) and support address (the
// feedback messages).
namespace Maker {
inline constexpr TextRead SitoWeb{Keys::SitoWeb, "https://www.calvenara.it"};
inline constexpr TextRead Supporto{Keys::Supporto, "supporto@calvenara.it"};
} // namespace Maker

// The options dialog's creation (its OK writes the same keys and the ones
// marked "written only").
namespace OptionsDialog {
inline constexpr TextRead MostraVoce{Keys::MostraVoce, "1"};
inline constexpr StrictIntRead MostraRighe{Keys::MostraRighe, "4"};
inline constexpr TextRead MostraRigheCome{Keys::MostraRigheCome, "1"};
inline constexpr FolderRead DirEditTariffe{Keys::DirEditTariffe, "/Calvenara/Prezzari"};
inline constexpr FolderRead DirEditLavori{Keys::DirEditLavori, "/Calvenara/Lavori/Marbeno"};
inline constexpr FolderRead DirEditSave{Keys::DirEditSave, "/Calvenara/Lavori/Marbeno"};
inline constexpr FolderRead DirEditBackup{Keys::DirEditBackup, "/Calvenara/Backup/Marbeno"};
inline constexpr FolderRead DirEditMedia{Keys::DirEditMedia, "/Calvenara/MMedia/Marbeno"};
inline constexpr FolderRead DirEditFasi{Keys::DirEditFasi, "/Calvenara/Fasi"};
inline constexpr LenientIntRead Notifica{Keys::Notifica, 0};
inline constexpr LenientIntRead Frequenza{Keys::Frequenza, 1};
inline constexpr FlagRead AreaLavoro{Keys::AreaLavoro, "1"};
inline constexpr FlagRead ControlloFormale{Keys::ControlloFormale, "1"};
inline constexpr FlagRead LastRowEdit{Keys::LastRowEdit, "0"};
inline constexpr FlagRead ExplicitFormule{Keys::ExplicitFormule, "0"};
inline constexpr FlagRead ParzialiManu{Keys::ParzialiManu, "0"};
inline constexpr FlagRead StampaDateMisurazioni{Keys::StampaDateMisurazioni, "1"};
inline constexpr BoolRead StampaTestoAggiuntivoCorpi{Keys::StampaTestoAggiuntivoCorpi, true};
inline constexpr BoolRead Backup{Keys::Backup, true};
inline constexpr BoolRead Documento{Keys::Documento, false};
inline constexpr BoolRead CtrlFormaleUp{Keys::CtrlFormaleUp, false};
inline constexpr BoolRead SaveAuto{Keys::SaveAuto, true};
inline constexpr LenientIntRead SaveMinuti{Keys::SaveMinuti, 10};
inline constexpr LenientIntRead SaveAutoFile{Keys::SaveAutoFile, 3};
inline constexpr FlagRead AllestimentoSbobilizzo{Keys::AllestimentoSbobilizzo, "0"};
inline constexpr FlagRead MOSpecializzata{Keys::MOSpecializzata, "1"};
inline constexpr FlagRead MOQualificata{Keys::MOQualificata, "1"};
inline constexpr FlagRead MOComune{Keys::MOComune, "1"};
inline constexpr FlagRead GGFestivita{Keys::GGFestivita, "1"};
inline constexpr FlagRead GGDomeniche{Keys::GGDomeniche, "1"};
inline constexpr FlagRead GGSabati{Keys::GGSabati, "0"};
inline constexpr StrictDateRead DataAllestimento{Keys::DataAllestimento, 0};
inline constexpr StrictDateRead DataSmobilizzo{Keys::DataSmobilizzo, 173};
inline constexpr StrictIntRead GGAllestimento{Keys::GGAllestimento, "7"};
inline constexpr StrictIntRead GGSmobilizzo{Keys::GGSmobilizzo, "7"};
inline constexpr StrictIntRead NroMOSpecializzata{Keys::NroMOSpecializzata, "1"};
inline constexpr StrictIntRead NroMOQualificata{Keys::NroMOQualificata, "1"};
inline constexpr StrictIntRead NroMOComune{Keys::NroMOComune, "2"};
inline constexpr StrictIntRead Vincoli{Keys::Vincoli, "0"};
inline constexpr StrictDecimalRead CostoMOSpecializzata{Keys::CostoMOSpecializzata, "26,89"};
inline constexpr StrictDecimalRead CostoMOQualificata{Keys::CostoMOQualificata, "25,02"};
inline constexpr StrictDecimalRead CostoMOComune{Keys::CostoMOComune, "22,53"};
// The three kinds of labour of the scheduling page, in its order: each a
// switch, a number of workers and an hourly cost.
struct ManodoperaReads {
    FlagRead on;
    StrictIntRead nro;
    StrictDecimalRead costo;
};
inline constexpr ManodoperaReads Manodopera[] = {
    {MOSpecializzata, NroMOSpecializzata, CostoMOSpecializzata},
    {MOQualificata, NroMOQualificata, CostoMOQualificata},
    {MOComune, NroMOComune, CostoMOComune},
};
} // namespace OptionsDialog

} // namespace Settings

// ScDataPath + NameApp + ".ini".
QString SettingsPath();

// The main window's creation: reads the look (Sfondo, StyleOffice,
// ColorOffice), the item display (nMostraVoce, nMostraRighe,
// nMostraRigheCome, nCodificaVoci) and cPathTariffe into the shared
// variables and returns the product package, the caption of the side menu's
// top label. A value that does not convert gives its default; ranges are
// left to the look routines.
QByteArray ReadMainSettings();

// The update check's schedule as the main window's show reads it.
struct UpdateSchedule {
    TDateTime last;    // the base date of the schedule
    bool ask;          // ask before downloading
    int32_t frequency; // 0 never, 1 daily, 2 weekly, 3 monthly
};
// The main window's show: reads the schedule ("Update" defaults to the day
// before today), then writes "Modulo" = "7" and "File" empty, in this order.
// A file that cannot be written goes to SettingsNotSaved.
UpdateSchedule ReadUpdateSchedule(TDateTime today);

// The main window's close query: writes Sfondo, StyleOffice and
// ColorOffice. Throws AppError when the file cannot be written.
void WriteLook();

// Today's date, as the settings file stores dates.
TDateTime Today();

// The addresses of the update service and of the connectivity probe, as
// written in the settings file.
QByteArray UpdateServiceAddress();
QByteArray ProbeAddress();

// Declining an update: "Update" (today when absent) moves on by days.
// Throws AppError when the file cannot be written.
void PostponeUpdate(int32_t days, TDateTime today);

// The values of the options dialog's scheduling page: read from "GANTT" at
// the dialog's creation, never written there, and kept in a tagged
// parameter text under the keys' names. A value that does not convert
// gives its default.
struct GanttSettings {
    struct Manodopera {
        bool on{};
        int32_t nro{};
        double costo{};
    };
    // The site's set-up and removal.
    bool AllestimentoSbobilizzo{};
    TDateTime DataAllestimento{};
    int32_t GGAllestimento{};
    TDateTime DataSmobilizzo{};
    int32_t GGSmobilizzo{};
    // Specialised, qualified and common labour.
    Manodopera MO[3];
    // The days on which no one works.
    bool GGFestivita{}, GGDomeniche{}, GGSabati{};
    // The constraint between activities: 0 none, 1 works, 2 products, 3
    // categories; -1 none chosen. Any other stored number gives 0.
    int32_t Vincoli{};
};

// The page's values read from a tagged parameter text, with the same names
// and defaults as from the settings file.
GanttSettings GanttFromParametri(QByteArrayView text, TDateTime today);
// text with the page's values put in, one tagged value per name, in the
// page's order: flags "1" or "0", dates as date text, costs with ",".
QByteArray GanttToParametri(QByteArrayView text, const GanttSettings &gantt);

// What the options dialog reads at its creation and writes at its OK. The
// keys that are written but never read are not filled by ReadOptions: the
// dialog writes them from its controls' starting state.
struct OptionsSettings {
    // "MOSTRA"
    bool AreaLavoro{};
    bool InformazioniCelle{}, LineeOrizzontali{}, LineeVerticali{}, BarraLavorazioni{}, TreeLavorazioni{},
        PrefissoVoce{}, SottolivelliLavorazioni{};
    // "AVVIO"
    bool ControlloFormale{};
    // "OPZIONI"
    bool LastRowEdit{}, ExplicitFormule{}, ParzialiManu{}, StampaDateMisurazioni{}, StampaTestoAggiuntivoCorpi{};
    bool ScorporaUISpeciali{};
    // "ATTRIBUTI VOCE": MostraVoce 1 to 3 and MostraRigheCome 1 or 2, 0 for
    // a stored text that is none of them (then nothing is written).
    int32_t MostraVoce{}, MostraRighe{}, MostraRigheCome{};
    // "SALVATAGGIO": SaveMinuti as read (the dialog's box holds 1 to 60);
    // SaveAutoFile outside 1 to 3 is not written.
    bool Backup{}, Documento{}, CtrlFormaleUp{}, SaveAuto{};
    int32_t SaveMinuti{}, SaveAutoFile{};
    // "PATH"
    QByteArray DirEditLavori, DirEditTariffe, DirEditSave, DirEditBackup, DirEditMedia, DirEditFasi;
    // "AGGIORNAMENTO": the notice (0 none, 1 ask before downloading) and
    // the frequency (0 never, 1 daily, 2 weekly, 3 monthly).
    int32_t Notifica{}, Frequenza{};
    // "GANTT", read only.
    GanttSettings Gantt;
};

// The options dialog's creation; "MostraRighe" that is no whole number
// reads as its default, and so do the scheduling page's counts, dates and
// costs; today gives the dates' defaults.
OptionsSettings ReadOptions(TDateTime today);

// The options dialog's OK: every key, section by section, through one
// settings object; "Update" becomes today only when frequencyChanged.
// Throws AppError when the file cannot be written.
void WriteOptions(const OptionsSettings &options, bool frequencyChanged, TDateTime today);

// The options dialog's "Aggiorna adesso": the notice, the frequency and,
// only when frequencyChanged, "Update" := today; nothing else.
void WriteUpdateSchedule(int32_t notifica, int32_t frequenza, bool frequencyChanged, TDateTime today);

// A page of the maker's web site: the site's address, then path.
QUrl MakerPage(const QString &path);
// The maker's support address, to which the feedback messages go.
QString SupportAddress();

// The open page's "Aggiungi posizione": puts folder first among the added
// positions ("AGGIUNTE" "01" to "03"); the earlier ones that still exist
// and differ from it follow in their order, the third of them dropped. A
// key left without a position is emptied. Throws AppError when the file
// cannot be written.
void AddAggiunta(const QByteArray &folder);

// A write of the settings file that failed (a data folder the user cannot
// write to, a folder in the file's place): the program goes on without
// saving its settings, and the first failure of the run with this file
// tells the user so; later ones pass in silence.
void SettingsNotSaved(const AppError &failure);
