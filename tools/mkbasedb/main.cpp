// mkbasedb OUT: writes the template price-list database, the six tables
// with no rows, which the program copies for an old-format price list.

#include "apperror.h"
#include "pricelistschema.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mkbasedb OUT\n");
        return 2;
    }
    try {
        PriceListSchema::WriteTemplate(args.at(1));
    } catch (const AppError &e) {
        std::fprintf(stderr, "mkbasedb: %s\n", qUtf8Printable(e.message()));
        return 1;
    }
    return 0;
}
