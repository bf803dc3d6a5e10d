#pragma once

// Price lists made by the project's generator for a test.

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the generator with these arguments. Its complaint when it fails;
// empty when the list is there.
inline QString Mkprice(const QStringList &args)
{
    QProcess mkprice;
    mkprice.start(QStringLiteral(LIBRENZA_BIN_DIR "/mkprice"), args);
    if (!mkprice.waitForFinished(120000))
        return QStringLiteral("mkprice did not finish");
    if (mkprice.exitStatus() != QProcess::NormalExit || mkprice.exitCode() != 0)
        return QString::fromUtf8(mkprice.readAllStandardError()) + QStringLiteral(" (mkprice failed)");
    return {};
}

// A list of `items` made-up items from `seed`, written to `out`: the ".trf"
// zip archive, or with `elbz` the bare database.
inline QString MakeSyntheticList(const QString &out, int items, int seed, bool elbz = false)
{
    QStringList args{"--synthetic", QString::number(items), "--seed", QString::number(seed), "--out", out};
    if (elbz)
        args << "--elbz";
    return Mkprice(args);
}
