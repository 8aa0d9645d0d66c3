#include "sqlitecollation.h"
#include <QString>
#include <sqlite3.h>

namespace SqliteCollation {

namespace {

inline unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int collate(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8(static_cast<const char *>(a), na, static_cast<const char *>(b), nb);
}

}

int compareUtf8(const char *a, int na, const char *b, int nb)
{
    const auto *ua = reinterpret_cast<const unsigned char *>(a);
    const auto *ub = reinterpret_cast<const unsigned char *>(b);
    // Trailing blanks never count (the shorter text is padded with blanks).
    while (na > 0 && ua[na - 1] == ' ')
        --na;
    while (nb > 0 && ub[nb - 1] == ' ')
        --nb;
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = ua[i];
        const unsigned char cb = ub[i];
        if (ca == cb)
            continue;
        if ((ca | cb) & 0x80)
            break;   // not plain ASCII from here on
        const unsigned char la = lowerAscii(ca);
        const unsigned char lb = lowerAscii(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (i == n) {
        // Equal up to the shorter length; ASCII ends compare by length.
        bool ascii = true;
        for (int k = i; k < na; ++k)
            ascii = ascii && !(ua[k] & 0x80);
        for (int k = i; k < nb; ++k)
            ascii = ascii && !(ub[k] & 0x80);
        if (ascii)
            return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    // Back up to the start of the character, then let Qt fold the rest.
    auto continuation = [&](int k) {
        const unsigned char c = k < na ? ua[k] : (k < nb ? ub[k] : 0);
        return (c & 0xC0) == 0x80;
    };
    while (i > 0 && continuation(i))
        --i;
    // Dictionary order: letters sort by their base letter first (É with E),
    // and only then does the accent tell them apart.
    const QString sa = QString::fromUtf8(a + i, na - i).normalized(QString::NormalizationForm_D);
    const QString sb = QString::fromUtf8(b + i, nb - i).normalized(QString::NormalizationForm_D);
    auto base = [](const QString &s) {
        QString out;
        out.reserve(s.size());
        for (QChar c : s)
            if (!c.isMark())
                out += c;
        return out;
    };
    const int primary = QString::compare(base(sa), base(sb), Qt::CaseInsensitive);
    return sign(primary != 0 ? primary : QString::compare(sa, sb, Qt::CaseInsensitive));
}

bool install(sqlite3 *db, QString *error)
{
    const int rc = sqlite3_create_collation_v2(db, kName, SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

}
