// Conversion of a price list of the old format: its dBase tables, found in
// cOldTempDir, are copied into the empty database the shell has put in the
// work folder, their texts cleaned on the way, while a small window shows
// how far it has come. The whole conversion is one transaction: when a
// table cannot be read or written, or the conversion is stopped, the
// database stays as it was; the error names the table.

#include "tboock.h"

#include "apperror.h"
#include "bookhost.h"
#include "chaptersize.h"
#include "clipunit.h"
#include "extend.h"
#include "files.h"
#include "global.h"
#include "listsize.h"
#include "numbers.h"
#include "pacing.h"
#include "pulisci.h"
#include "tdlgprinting.h"
#include "unzip.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace {

// How an old field becomes a value of the new table.
enum class Kind {
    Text,
    Code,      // the old table's bytes, undecoded: a character's code is its byte
    Cleaned,   // text cleaned as item texts are, closed by a punctuation mark
    Heading,   // the first 254 characters, cleaned
    Float,
    Integer,
    Flag,
    Date,
    Category,  // text, 8 blanks when blank
    SubCode,   // 3 blanks for a blank text
    Nothing,   // an empty text, whatever the old table holds
};

struct Copy {
    const char *target;
    const char *old;
    Kind kind;
};

// Copies written only when the old table has the field `when`; always
// when it is null.
struct Group {
    const char *when;
    std::span<const Copy> copies;
};

constexpr int HeadingLength = 254;

// What a conversion writes: the texts it reads (and what it reads of the
// memos that numbers are kept in), 8 bytes for every other value of a row,
// and a row's own cost for every record it reads. A genuine list writes no
// more than its tables hold (their fields are padded to a fixed width,
// their memos to blocks of 512 bytes); records that all point to one memo,
// or that hold hardly a byte, write far more than that. The conversion
// stops once it has written four times what it has read of the tables
// (the records up to the current one, the memo files whole; of the
// header's table, its first record), and never less than 16 MiB, nor more
// than unpacking may write: a table out of proportion stops within its
// first 16 MiB written, however many records it holds.
constexpr int64_t ValueBytes = 8;
constexpr int64_t RowBytes = 64;
constexpr int64_t WrittenPerTableByte = 4;
constexpr int64_t WrittenFloor = int64_t(16) << 20;

// ---- the fields of each table ----

constexpr Copy DatiFields[] = {
    {"COMUNE", "COMUNE", Kind::Text},        {"PROVINCIA", "PROVINCIA", Kind::Text},
    {"OPERE", "OPERA", Kind::Text},          {"LAVORI", "PROGETTO", Kind::Text},
    {"PROGETTISTA", "TECNICO", Kind::Text},  {"COLLAUDATORE", nullptr, Kind::Nothing},
    {"GEOLOGO", nullptr, Kind::Nothing},     {"IMPRESA", "IMPRESA", Kind::Text},
    {"LUOGO", "LUOGO", Kind::Text},          {"DATA", "DATA", Kind::Date},
    {"NOTE", nullptr, Kind::Nothing},        {"FIRMA1", nullptr, Kind::Nothing},
    {"FIRMA2", nullptr, Kind::Nothing},      {"FIRMA3", nullptr, Kind::Nothing},
    {"INTESTAZIONE", "MINT", Kind::Text},    {"PIEDIPAGINA", "MPIE", Kind::Text},
    {"LOGOMODELLI", nullptr, Kind::Nothing},
};
constexpr Copy DatiCommittente[] = {{"COMMITTENTE", "COMMITTENT", Kind::Text}};
constexpr Copy DatiResponsabile[] = {{"RESPONSABILE", "RESPONSABI", Kind::Text}};
constexpr Copy DatiDirettore[] = {{"DIRETTORELAVORI", "DIRETTORE", Kind::Text}};
constexpr Copy DatiOperatore[] = {{"OPERATORE", "OPERATORE", Kind::Text}};
constexpr Copy DatiTariffa[] = {
    {"RTARIFFA", "RTARIFFA", Kind::Text},
    {"FTARIFFA", "FTARIFFA", Kind::Text},
    {"VARIAZIONE", "VARIAZIONE", Kind::Float},
    {"VARAPPLICA", "VARAPPLICA", Kind::Flag},
};
constexpr Group Dati[] = {
    {nullptr, DatiFields},           {"COMMITTENT", DatiCommittente}, {"RESPONSABI", DatiResponsabile},
    {"DIRETTORE", DatiDirettore},    {"OPERATORE", DatiOperatore},    {"RTARIFFA", DatiTariffa},
};

constexpr Copy CapitoliFields[] = {
    {"N_ORDINE", "N_ORDINE", Kind::Code},
    {"COD_MANU", "COD_MANU", Kind::Code},
    {"DES_MANU", "DES_MANU", Kind::Text},
    {"CORPO", "CORPO", Kind::Flag},
};
constexpr Group Capitoli[] = {{nullptr, CapitoliFields}};

constexpr Copy CategorieFields[] = {
    {"CATEGORIA", "CATEGORIA", Kind::Text},
    {"DESCRIZIONE", "DESCRIZIO0", Kind::Text},
};
constexpr Copy CategorieChapters[] = {
    {"MANUFATTO", "MANUFATTO", Kind::Code},
    {"CAPITOLO", "CAPITOLO", Kind::Text},
    {"FASE", "FASE", Kind::Integer},
};
constexpr Group Categorie[] = {{nullptr, CategorieFields}, {"MANUFATTO", CategorieChapters}};

// Shared by items and sub-items.
constexpr Copy Manufatto[] = {{"MANUFATTO", "MANUFATTO", Kind::Code}};
constexpr Copy Fase[] = {{"FASE", "FASE", Kind::Integer}};
constexpr Copy Prices[] = {
    {"PREZZOA", "PREZZOA", Kind::Float},
    {"PREZZOB", "PREZZOB", Kind::Float},
    {"PREZZOE", "PREZZOE", Kind::Float},
    {"PREZZOS", "PREZZOS", Kind::Float},
};
constexpr Copy Shares[] = {
    {"CAPITOLI", "CAPITOLI", Kind::Text},      {"SICUREZZA", "SICUREZZA", Kind::Integer},
    {"INCIDENZA", "INCIDENZA", Kind::Float},   {"IMATERIALI", "IMATERIALI", Kind::Float},
    {"MATERIALI", "MATERIALI", Kind::Float},   {"INOLI", "INOLI", Kind::Float},
    {"NOLI", "NOLI", Kind::Float},             {"ITRASPORTI", "ITRASPORTI", Kind::Float},
    {"TRASPORTI", "TRASPORTI", Kind::Float},   {"MANODOPERA", "MANODOPERA", Kind::Float},
};

constexpr Copy VociFields[] = {
    {"CATEGORIA", "CATEGORIA", Kind::Category},
    {"ARTICOLO", "ARTICOLO", Kind::Text},
    {"RIGA_EDIT", "RIGA_EDIT", Kind::Cleaned},
    {"DESCRIZIONE", "DESCRIZIO", Kind::Cleaned},
    {"TIPO_ART", "TIPO_ART1", Kind::Flag},
    {"U_M", "U_M", Kind::Text},
    {"PREZZO", "PREZZO", Kind::Float},
};
constexpr Group Voci[] = {
    {nullptr, VociFields}, {"MANUFATTO", Manufatto}, {"FASE", Fase}, {"PREZZOA", Prices}, {"CAPITOLI", Shares},
};

constexpr Copy SottoVociFields[] = {
    {"CATEGORIA", "CATEGORIA", Kind::Category},
    {"ARTICOLO", "ARTICOLO", Kind::Text},
    {"SOTTOART", "SOTTOART", Kind::SubCode},
    {"MANUFATTO", nullptr, Kind::Nothing},
    {"RIGA_EDIT", nullptr, Kind::Nothing},
    {"U_M", "U_M", Kind::Text},
    {"PREZZO", "PREZZO", Kind::Float},
};
constexpr Group SottoVoci[] = {
    {nullptr, SottoVociFields}, {"FASE", Fase}, {"PREZZOA", Prices}, {"CAPITOLI", Shares},
};

constexpr Copy AnalisiFields[] = {
    {"CATEGORIA", "CATEGORIA", Kind::Category},   {"ARTICOLO", "ARTICOLO", Kind::Text},
    {"SOTTOART", "SOTTOART", Kind::SubCode},      {"TIPO_COSTI", "TIPO_COSTI", Kind::Text},
    {"COSTO", "COSTO", Kind::Text},               {"RIGA_EDIT", "DESCRIZIOC", Kind::Heading},
    {"DESCRIZIONE", "DESCRIZIO0", Kind::Cleaned}, {"U_M", "U_M", Kind::Text},
    {"UNITA", "UNITA", Kind::Integer},            {"TEMPI", "TEMPI", Kind::Float},
    {"QUANTITA", "QUANTITA10", Kind::Float},      {"PREZZO", "PREZZO", Kind::Float},
    {"SCONTO", "SCONTO", Kind::Float},            {"APP_SCONTO", "APP_SCONTO", Kind::Flag},
    {"IMPORTO", "IMPORTO10", Kind::Float},        {"TIPO", "TIPO", Kind::Integer},
    {"VMACCHINA", "VMACCHINA", Kind::Float},      {"TGOMME", "TGOMME", Kind::Float},
    {"VBOLLI", "VBOLLI", Kind::Float},            {"PLUSVALORE", "PLUSVALORE", Kind::Float},
    {"ANNI", "ANNI", Kind::Float},                {"TASSO", "TASSO", Kind::Float},
    {"RICAMBI", "RICAMBI", Kind::Float},          {"CONSUMO", "CONSUMO", Kind::Float},
    {"CONSUMOKWH", "CONSUMOKWH", Kind::Float},    {"OLIGRASSI", "OLIGRASSI", Kind::Float},
    {"UGOMME", "UGOMME", Kind::Float},
};
constexpr Group Analisi[] = {{nullptr, AnalisiFields}};

// ---- copying records ----

QByteArray BlankAs(QByteArray text, int blanks)
{
    return Empty(text) ? Space(blanks) : text;
}

// The first characters of a UTF-8 text.
QByteArray FirstChars(const QByteArray &text, int count)
{
    return QString::fromUtf8(text).left(count).toUtf8();
}

// The copies of a table resolved to field numbers, for the groups whose
// field the old table has.
struct Step {
    int target;
    int old; // -1 for Kind::Nothing
    Kind kind;
};

template <class Target>
std::vector<Step> Plan(const DbfTable &old, Target &target, std::span<const Group> groups)
{
    std::vector<Step> steps;
    for (const Group &group : groups) {
        if (group.when && old.FieldIndex(group.when) < 0)
            continue;
        for (const Copy &copy : group.copies)
            steps.push_back({target.FieldNo(copy.target), copy.old ? old.FieldNo(copy.old) : -1, copy.kind});
    }
    return steps;
}

// A text of the old table, refused before it is read when the table holds
// more of it than a chapter may show, and once read when its UTF-8 is.
QByteArray DescriptionText(const DbfTable &old, int field)
{
    CheckDescription(old.TextLength(field));
    const QByteArray text = old.AsString(field);
    CheckDescription(text.size());
    return text;
}

template <class Target>
void CopyRecord(const DbfTable &old, Target &target, const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        switch (s.kind) {
        case Kind::Text: target.SetString(s.target, old.AsString(s.old)); break;
        case Kind::Code: target.SetString(s.target, old.AsBytes(s.old)); break;
        case Kind::Cleaned: target.SetString(s.target, PulisciVoce(DescriptionText(old, s.old), true)); break;
        case Kind::Heading:
            target.SetString(s.target, PulisciVoce(FirstChars(old.AsString(s.old), HeadingLength), true));
            break;
        case Kind::Float: target.SetFloat(s.target, old.AsFloat(s.old)); break;
        case Kind::Integer: target.SetInteger(s.target, old.AsInteger(s.old)); break;
        case Kind::Flag: target.SetBoolean(s.target, old.AsBoolean(s.old)); break;
        case Kind::Date:
            if (const QDate date = old.AsDate(s.old); date.isValid())
                target.SetString(s.target, date.toString(Qt::ISODate).toUtf8());
            break;
        case Kind::Category: target.SetString(s.target, BlankAs(old.AsString(s.old), 8)); break;
        case Kind::SubCode: target.SetString(s.target, BlankAs(old.AsString(s.old), 3)); break;
        case Kind::Nothing: target.SetString(s.target, QByteArrayView("")); break;
        }
    }
}

// A sub-item's description: the last of its description fields that the
// old table has, cleaned.
QByteArray SubItemDescription(const DbfTable &old)
{
    QByteArray text;
    if (old.FieldIndex("DESCRIZIO1") >= 0) {
        text = DescriptionText(old, old.FieldNo("DESCRIZIO1")) + " " + DescriptionText(old, old.FieldNo("DESCRIZIO2"));
        CheckDescription(text.size());
    }
    if (old.FieldIndex("DESCRIZIOS") >= 0)
        text = DescriptionText(old, old.FieldNo("DESCRIZIOS"));
    if (old.FieldIndex("DESCRIZIOC") >= 0)
        text = DescriptionText(old, old.FieldNo("DESCRIZIOC"));
    return PulisciVoce(text, true);
}

const QString TooMuchWritten = QStringLiteral(
    "La conversione si è fermata: i dati convertiti superano %1 MB, molte volte le tabelle del prezzario, "
    "che è quindi danneggiato.");

class Conversion {
public:
    // `pause` lets the window repaint; true asks the conversion to stop.
    Conversion(PriceListDb &db, QProgressBar &bar, std::function<bool()> pause)
        : m_db(db), m_bar(bar), m_pause(std::move(pause)) {}

    void Run(const QString &folder);

private:
    // Opens one old table, found under its name in any case in the reader's
    // folder, runs `use` on it and closes it; nothing when there is none.
    void WithTable(const char *name, const std::function<void()> &use);
    // Reads the header of every table before any is converted: a table that
    // cannot be read, or a list of more items and sub-items than the book
    // holds, is refused at once.
    void CheckHeaders();
    // Converts one old table.
    void Table(const char *name, const std::function<void()> &convert);
    void ConvertDati();
    template <class Target>
    void ConvertRows(Target &target, std::span<const Group> groups, int share,
                     const std::function<void(Target &, int)> &more = {});
    void LetThePaintThrough();
    // Raises the conversion's error once what it has written passes the
    // bound.
    void CheckWritten() const;

    PriceListDb &m_db;
    QProgressBar &m_bar;
    std::function<bool()> m_pause;
    int64_t m_read = 0;    // bytes of the tables done
    int64_t m_written = 0; // by the tables done
    int64_t m_values = 0;  // values other than texts, of the current table
    int64_t m_records = 0; // records read of the current table
    Pacing m_pacing;
    int m_shown = -1; // the bar's value when events were last processed
};

void Conversion::Run(const QString &folder)
{
    DbfTable &old = m_db.TbOldVersion;
    old.FilePath = folder;
    CheckHeaders();
    SqliteTransaction transaction(m_db.SQL3CTariffa);
    Table("F2E000", [&] { ConvertDati(); });
    Table("F2M000", [&] {
        ConvertRows<Sqlite3Dataset>(m_db.TbF2M, Capitoli, 5, [](Sqlite3Dataset &capitoli, int k) {
            capitoli.SetInteger(capitoli.FieldNo("CHIAVE"), k);
        });
    });
    Table("F2C000", [&] { ConvertRows<Sqlite3Dataset>(m_db.TbF2C, Categorie, 15); });
    Table("F2A000", [&] {
        ConvertRows<AppendQuery>(m_db.SQLF2AEx, Voci, 15, [](AppendQuery &voci, int k) {
            voci.SetInteger(voci.FieldNo("ID"), k);
            voci.SetInteger(voci.FieldNo("SELEZIONE"), 0);
        });
    });
    Table("F2S000", [&] {
        ConvertRows<AppendQuery>(m_db.SQLF2SEx, SottoVoci, 15, [&old](AppendQuery &sottoVoci, int) {
            sottoVoci.SetBoolean(sottoVoci.FieldNo("SELEZIONE"), false);
            sottoVoci.SetString(sottoVoci.FieldNo("DESCRIZIONE"), SubItemDescription(old));
        });
    });
    Table("F2V000", [&] { ConvertRows<AppendQuery>(m_db.SQLF2VEx, Analisi, 15); });
    transaction.Commit();
}

void Conversion::WithTable(const char *name, const std::function<void()> &use)
{
    const QString folder = m_db.TbOldVersion.FilePath + QLatin1Char('/');
    const QString fileName = CtrlNameFileDbf(folder, QString::fromLatin1(name));
    if (!QFile::exists(folder + fileName))
        return;
    DbfTable &old = m_db.TbOldVersion;
    try {
        old.Open(fileName);
        use();
        old.Close();
    } catch (const AppError &e) {
        old.Close();
        // A stop, and a disk that is full, are not the table's fault.
        const auto *db = dynamic_cast<const DbError *>(&e);
        if (dynamic_cast<const Stopped *>(&e) || (db && db->DiskFull()))
            throw;
        // What the database said, without the name of the work folder's file.
        throw AppError(QStringLiteral("Impossibile convertire la tabella %1 del prezzario.\n%2")
                           .arg(fileName, db ? db->Reason() : e.message()));
    }
}

void Conversion::CheckWritten() const
{
    const DbfTable &old = m_db.TbOldVersion;
    const int64_t written = m_written + old.TextBytes() + m_values * ValueBytes + m_records * RowBytes;
    const int64_t bound =
        std::min<int64_t>(UnpackCap, std::max(WrittenFloor, WrittenPerTableByte * (m_read + old.BytesRead())));
    if (written > bound)
        throw AppError(TooMuchWritten.arg((bound + (1 << 20) - 1) >> 20));
}

void Conversion::CheckHeaders()
{
    int64_t listRows = 0; // records of the items and sub-items tables
    for (const char *name : {"F2E000", "F2M000", "F2C000", "F2A000", "F2S000", "F2V000"}) {
        const bool counted = qstrcmp(name, "F2A000") == 0 || qstrcmp(name, "F2S000") == 0;
        WithTable(name, [&] {
            if (counted)
                listRows += m_db.TbOldVersion.RecordCount();
        });
    }
    CheckListRows(listRows);
}

void Conversion::Table(const char *name, const std::function<void()> &convert)
{
    WithTable(name, [&] {
        const DbfTable &old = m_db.TbOldVersion;
        m_values = m_records = 0;
        convert();
        m_written += old.TextBytes() + m_values * ValueBytes + m_records * RowBytes;
        m_read += old.BytesRead(); // of the header's table, its first record only
    });
}

// Only the first record becomes the header row; the bar stays.
void Conversion::ConvertDati()
{
    const DbfTable &old = m_db.TbOldVersion;
    if (old.Eof())
        return;
    Sqlite3Dataset &dati = m_db.TbF2E;
    const std::vector<Step> steps = Plan(old, dati, Dati);
    dati.Append();
    CopyRecord(old, dati, steps);
    dati.Post();
    dati.ApplyUpdates();
}

// Every record of the old table becomes a row; `more` sets what depends on
// the row's number k (1, 2, 3 ...). The bar moves on by `share` over the
// table.
template <class Target>
void Conversion::ConvertRows(Target &target, std::span<const Group> groups, int share,
                             const std::function<void(Target &, int)> &more)
{
    DbfTable &old = m_db.TbOldVersion;
    if (old.Eof())
        return; // nothing to append, and no field is read
    const int p0 = m_bar.value();
    const int64_t records = old.RecordCount();
    const std::vector<Step> steps = Plan(old, target, groups);
    for (int k = 1; !old.Eof(); ++k) {
        target.Append();
        CopyRecord(old, target, steps);
        if (more)
            more(target, k);
        m_values += int64_t(steps.size());
        m_records = old.RecNo();
        CheckWritten();
        target.Post();
        // The bar follows the records converted: a deleted one, skipped,
        // does not move it.
        m_bar.setValue(p0 + int(RoundToInt(double(k) * share / double(records))));
        old.Next();
        LetThePaintThrough();
    }
    if constexpr (std::is_same_v<Target, Sqlite3Dataset>)
        target.ApplyUpdates();
}

// Pending events are processed whenever the bar moves and otherwise at the
// pace of the book's long work: the window repaints and stays responsive
// without slowing a long table down, and a stop asked for meanwhile ends
// the conversion (its transaction rolls back).
void Conversion::LetThePaintThrough()
{
    if (m_bar.value() == m_shown && !m_pacing.Due())
        return;
    const bool stop = m_pause();
    m_shown = m_bar.value();
    m_pacing.Paused();
    if (stop)
        throw Stopped();
}

} // namespace

void TBoock::OldTariffa()
{
    Db.TbOpenTariffa(m_host.WorkSlot());

    // The window goes away at the end, also when the conversion fails.
    auto dialog = std::make_unique<TdlgPrinting>(this);
    dlgPrinting = dialog.get();
    const auto forget = qScopeGuard([&dialog] {
        dlgPrinting = nullptr;
        dialog.reset();
    });
    dialog->setWindowTitle(QStringLiteral("File versione precedente"));
    dialog->ts99lblElaborato->setText(QStringLiteral("Aggiornamento file..."));
    m_stopAsked = false;
    connect(dialog.get(), &QDialog::rejected, this, [this] { m_stopAsked = true; });
    dialog->show();

    QProgressBar &bar = *dialog->ts99ProgressBar;
    try {
        for (AppendQuery *query : {&Db.SQLF2AEx, &Db.SQLF2SEx, &Db.SQLF2VEx})
            query->Open(Db.SQL3CTariffa);
        Conversion(Db, bar, [this] { return m_host.PauseInOpening() || std::exchange(m_stopAsked, false); })
            .Run(cOldTempDir);
    } catch (...) {
        Db.TbCloseTariffa();
        throw;
    }
    for (nPosition = bar.value(); nPosition <= 100; ++nPosition)
        bar.setValue(nPosition);
    ProcessMessages();
    Db.TbCloseTariffa();
}
