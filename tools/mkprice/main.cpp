// mkprice: writes price-list files for the program, its tests and its
// benchmarks.
//
//   mkprice --csv IN.csv --out OUT.trf
//   mkprice --synthetic N --seed S --out OUT.trf
//   options: --old-layout (chapters in the old 570-row layout)
//            --long-description BYTES (a synthetic list's middle item gets
//            a description of that many bytes, ending in "lunghissima")
//            --elbz (the bare database instead of a zip archive)
//            --dbase (the old format: dBase tables in a zip archive)
//            --zero-width FIELD[,FIELD...] (with --dbase: those fields 0
//            bytes wide, a damaged list the program refuses)
//   mkprice --hostile KIND --out OUT.trf
//            (for the bench: an old-format archive that packs small and
//            reads long, prezzo-memo, righe-vuote or memo-enorme; or a list
//            the program refuses, colonna-rowid, capitoli-milioni,
//            capitolo-enorme or descrizioni-enormi; or one whose pictures
//            decode huge, immagini-enormi: see hostile.h, hostilelists.h
//            and hugepictures.h)
//
// Prints one JSON line with the counts of what was written.

#include "apperror.h"
#include "csvimport.h"
#include "hostile.h"
#include "outputfile.h"
#include "pricewriter.h"
#include "sortkeys.h"
#include "synthetic.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

struct Options {
    QString csv;
    int synthetic = 0;
    uint64_t seed = 1;
    qsizetype longDescription = 0;
    QString out;
    ChapterLayout layout = ChapterLayout::Current;
    OutputKind kind = OutputKind::Packed;
    QList<QByteArray> zeroWidth; // old fields written 0 bytes wide
    QString hostile;             // the kind of hostile archive, instead of a list
};

[[noreturn]] void Usage(const QString &why)
{
    std::fprintf(stderr, "mkprice: %s\n"
                         "uso: mkprice --csv IN.csv --out OUT.trf [--old-layout] [--elbz | --dbase [--zero-width "
                         "FIELD,...]]\n"
                         "     mkprice --synthetic N --seed S --out OUT.trf [--long-description BYTES] [--old-layout] "
                         "[--elbz | --dbase [--zero-width FIELD,...]]\n"
                         "     mkprice --hostile TIPO --out OUT.trf\n",
                 qPrintable(why));
    std::exit(2);
}

Options ReadOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Scrive un prezzario per Librenza."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("csv"), QStringLiteral("Prezzario CSV da importare."), QStringLiteral("file")},
        {QStringLiteral("synthetic"), QStringLiteral("Numero di voci di un prezzario sintetico."), QStringLiteral("N")},
        {QStringLiteral("seed"), QStringLiteral("Seme del prezzario sintetico (1 se omesso)."), QStringLiteral("S")},
        {QStringLiteral("out"), QStringLiteral("File da scrivere."), QStringLiteral("file")},
        {QStringLiteral("long-description"),
         QStringLiteral("Byte della descrizione della voce di mezzo di un prezzario sintetico."), QStringLiteral("N")},
        {QStringLiteral("old-layout"), QStringLiteral("Capitoli nel formato vecchio (570 righe, codici a lettere).")},
        {QStringLiteral("elbz"), QStringLiteral("Scrive il database senza archivio zip.")},
        {QStringLiteral("dbase"), QStringLiteral("Scrive il prezzario nel formato vecchio (tabelle dBase in un zip).")},
        {QStringLiteral("zero-width"),
         QStringLiteral("Con --dbase: i campi indicati, separati da virgole, larghi zero byte in ogni tabella che li "
                        "ha (un prezzario danneggiato)."),
         QStringLiteral("campi")},
        {QStringLiteral("hostile"),
         QStringLiteral("Scrive un archivio del formato vecchio che si legge a lungo (prezzo-memo, righe-vuote o "
                        "memo-enorme) o un prezzario che il programma rifiuta (colonna-rowid, capitoli-milioni, "
                        "capitolo-enorme o descrizioni-enormi)."),
         QStringLiteral("tipo")},
    });
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        Usage(QStringLiteral("argomento inatteso: %1").arg(parser.positionalArguments().first()));

    Options options;
    options.csv = parser.value(QStringLiteral("csv"));
    options.out = parser.value(QStringLiteral("out"));
    if (parser.isSet(QStringLiteral("synthetic"))) {
        bool ok = false;
        options.synthetic = parser.value(QStringLiteral("synthetic")).toInt(&ok);
        if (!ok || options.synthetic < 1)
            Usage(QStringLiteral("--synthetic vuole un numero di voci maggiore di zero"));
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            Usage(QStringLiteral("--seed vuole un numero intero non negativo"));
    }
    if (parser.isSet(QStringLiteral("long-description"))) {
        bool ok = false;
        options.longDescription = parser.value(QStringLiteral("long-description")).toLongLong(&ok);
        if (!ok || options.longDescription < 1 || options.synthetic == 0)
            Usage(QStringLiteral("--long-description vuole un numero di byte maggiore di zero e --synthetic"));
    }
    options.hostile = parser.value(QStringLiteral("hostile"));
    if (!options.hostile.isEmpty() && (!options.csv.isEmpty() || options.synthetic > 0))
        Usage(QStringLiteral("--hostile non vuole sorgenti"));
    if (options.hostile.isEmpty() && options.csv.isEmpty() == (options.synthetic == 0))
        Usage(QStringLiteral("serve una sola sorgente: --csv oppure --synthetic"));
    if (options.out.isEmpty())
        Usage(QStringLiteral("manca --out"));
    if (parser.isSet(QStringLiteral("old-layout")))
        options.layout = ChapterLayout::Old;
    if (parser.isSet(QStringLiteral("elbz")) && parser.isSet(QStringLiteral("dbase")))
        Usage(QStringLiteral("--elbz e --dbase si escludono"));
    if (parser.isSet(QStringLiteral("elbz")))
        options.kind = OutputKind::Bare;
    if (parser.isSet(QStringLiteral("dbase")))
        options.kind = OutputKind::DBase;
    if (parser.isSet(QStringLiteral("zero-width"))) {
        for (const QString &field : parser.value(QStringLiteral("zero-width")).split(QLatin1Char(',')))
            options.zeroWidth.append(field.trimmed().toUpper().toLatin1());
        if (options.kind != OutputKind::DBase || options.zeroWidth.contains(QByteArray()))
            Usage(QStringLiteral("--zero-width vuole --dbase e nomi di campi separati da virgole"));
    }
    return options;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Impossibile leggere %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

int Run(const Options &options)
{
    if (!options.hostile.isEmpty()) {
        if (const auto fill = HostileList(options.hostile)) {
            WriteOutputFile(options.out, OutputKind::Packed, fill);
            return 0;
        }
        std::vector<DbaseFile> files = HostileArchive(options.hostile);
        if (files.empty())
            Usage(QStringLiteral("--hostile vuole prezzo-memo, righe-vuote, memo-enorme, colonna-rowid, "
                                 "capitoli-milioni, capitolo-enorme, descrizioni-enormi o immagini-enormi"));
        WriteArchive(options.out, std::move(files));
        return 0;
    }
    PriceList list;
    int pricedRows = -1; // read from the source; unknown for a synthetic list
    if (!options.csv.isEmpty()) {
        CsvImport import = ImportPriceCsv(ReadFile(options.csv));
        list = std::move(import.list);
        pricedRows = import.pricedRows;
    } else {
        list = MakeSyntheticList(options.synthetic, options.seed, options.longDescription);
    }
    const int repaired = AssignSortKeys(list);

    WriteSummary summary;
    WriteOutputFile(
        options.out, options.kind,
        [&](SqliteDb &db) {
            summary = WritePriceList(db, list, options.layout);
            if (pricedRows >= 0 && summary.pricedItems != pricedRows)
                throw AppError(
                    QStringLiteral("%1 righe con prezzo lette ma %2 scritte").arg(pricedRows).arg(summary.pricedItems));
        },
        options.zeroWidth);
    if (pricedRows < 0)
        pricedRows = summary.pricedItems;
    std::printf("{\"chapters\": %d, \"items\": %d, \"subitems\": %d, \"text_rows\": %d, \"banners\": %d, "
                "\"sponsors\": %d, \"analysis_rows\": %d, \"priced_rows\": %d, \"priced_items\": %d, "
                "\"repaired_keys\": %d}\n",
                summary.chapters, summary.items, summary.subItems, summary.textRows, summary.banners,
                summary.sponsors, summary.analysisRows, pricedRows, summary.pricedItems, repaired);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures are drawn with text, which needs a GUI application but no
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Options options = ReadOptions(app);
    try {
        return Run(options);
    } catch (const AppError &error) {
        std::fprintf(stderr, "mkprice: %s\n", qPrintable(error.message()));
        return 1;
    }
}
