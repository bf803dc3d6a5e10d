/*
 * Runs the update check against a local TestHttpServer. SetUp starts the globals in a temporary
 * data folder, serves a probe page, and writes settings naming that server as both the update
 * service and the probe, so every request stays on this machine. Tests set the service's reply
 * with Offer, then call AggiornaApp, which returns a result text, asks through the notifier and
 * may store the next check date, or AggiornaPrg, which returns the parsed reply or raises
 * AppError. FakeNotifier records each question and plays back queued answers, and HttpTimeLimit is
 * shortened per test and restored by the fixture.
 */
#include "generalupd.h"

#include "apperror.h"
#include "fakenotifier.h"
#include "global.h"
#include "httpget.h"
#include "httpserver.h"
#include "settings.h"
#include "settingsfile.h"
#include "workfolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The path the service is asked on; the final request check expects it followed by view=check and
// this program's version.
const QString UpdatePath = QStringLiteral("/updprg/index.php");

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(server.Listening());
        // Runs before WriteSettings, which writes to SettingsPath inside the temporary data
        // folder.
        GlobalStartup(data.filePath("librenza"));
        server.Set("/home", {200, "<html>ciao</html>"});
        WriteSettings(server.Url(), server.Url("/home"), "10/03/2024");
    }

    // Rewrites the whole file, dropping anything stored before; an empty update text leaves Update
    // out, which the tests use to reach the case with no stored date.
    void WriteSettings(const QString &service, const QString &probe, const QByteArray &update)
    {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[AGGIORNAMENTO]\nServizio=" + service.toUtf8() + "\nSonda=" + probe.toUtf8() + "\n");
        if (!update.isEmpty())
            file.write("Update=" + update + "\n");
    }
    void Offer(const TestHttpServer::Reply &reply) { server.Set(UpdatePath, reply); }
    QByteArray StoredUpdate() const { return IniFile(SettingsPath()).ReadString("AGGIORNAMENTO", "Update", "<none>"); }

    QTemporaryDir data;
    TestHttpServer server;
    FakeNotifier notifier;
    // Two seconds unless a test sets less; the rollback puts the previous limit back after each
    // test.
    QScopedValueRollback<std::chrono::milliseconds> limit{HttpTimeLimit, 2s};
};

// A newer version with the question refused gives "Non aggiornare adesso" and moves the date. The
// same, an older or an unreadable version gives the latest-version text, and an error field is
// reported as a text. Transport and format failures raise AppError with a fixed prefix.
TEST_F(UpdateCheckTest, OfferedVersionsAndReplies)
{
    struct Case {
        const char *name;
        TestHttpServer::Reply reply;
        const char *result; // or, after "!", a part of the failure raised
        bool asked;         // the new-version question was shown (and refused)
    };
    const QString latest = UpdTexts::UltimaVersione();
    const Case cases[] = {
        {"8.0.10 is newer", {200, R"({"error":"","sw":"lib","md5":"x","size":10,"versione":"8.0.10"})"},
         "Non aggiornare adesso", true},
        {"10.0.0 is newer", {200, R"({"error":"","versione":"10.0.0"})"}, "Non aggiornare adesso", true},
        {"8.0.03 is this one", {200, R"({"error":"","versione":"8.0.03"})"}, "<latest>", false},
        {"an older one", {200, R"({"versione":"8.0.2"})"}, "<latest>", false},
        {"no version text", {200, R"({"error":"","versione":"nuova"})"}, "<latest>", false},
        {"error reply", {200, R"({"error":"Licenza scaduta","versione":"9.0.0"})"},
         "Il server degli aggiornamenti ha segnalato un errore: Licenza scaduta", false},
        {"404", {404, R"({"versione":"9.0.0"})"}, "!codice 404", false},
        {"not JSON", {200, "<html>9.0.0</html>"}, "!non è valida", false},
        {"JSON array", {200, R"([{"versione":"9.0.0"}])"}, "!non è valida", false},
        {"body over the cap", {200, "{\"versione\":\"9.0.0\",\"x\":\"" + QByteArray(HttpBodyCap, 'x') + "\"}"},
         "!supera", false},
        {"no reply in time", {200, {}, true}, "!non ha risposto entro 0.3 secondi", false},
    };
    // Short, so the no-reply case fails quickly; its message then states the limit as 0.3 seconds.
    HttpTimeLimit = 300ms;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(server.Url(), server.Url("/home"), "10/03/2024");
        // Kept so a case that shows no question can be checked to have left the file untouched.
        const QByteArray before = SettingsText();
        Offer(c.reply);
        notifier.shown.clear();
        notifier.answers = {0}; // "Non aggiornare"
        const QString expected = QString::fromUtf8(c.result) == "<latest>" ? latest : QString::fromUtf8(c.result);
        if (expected.startsWith('!')) {
            try {
                AggiornaApp(true, 0, 1);
                ADD_FAILURE() << "no failure raised";
            } catch (const AppError &e) {
                EXPECT_TRUE(e.message().contains(expected.mid(1))) << e.message().toStdString();
                EXPECT_TRUE(e.message().startsWith("Verifica degli aggiornamenti non riuscita: "));
            }
        } else {
            EXPECT_EQ(AggiornaApp(true, 0, 1), expected);
        }
        ASSERT_EQ(notifier.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            // Refused at start-up: the check date moves on by one day.
            EXPECT_EQ(StoredUpdate(), "11/03/2024");
            EXPECT_EQ(notifier.shown[0].title, "Notifica di aggiornamento");
            EXPECT_TRUE(notifier.shown[0].text.contains(QString("La versione %1 è disponibile")
                                                            .arg(c.reply.body.contains("10.0.0") ? "10.0.0" : "8.0.10")));
            EXPECT_EQ(notifier.shown[0].buttons, QStringList({"Non aggiornare", "Aggiorna adesso"}));
            EXPECT_EQ(notifier.shown[0].defaultButton, 1);
        } else {
            EXPECT_EQ(SettingsText(), before);
        }
    }
    // The service was asked as agreed.
    ASSERT_FALSE(server.requests.isEmpty());
    const QByteArray request = server.requests.back();
    // The last request is the no-reply case; the query carries this copy's version, 8.0.03, the
    // one the cases are judged newer or not against.
    EXPECT_TRUE(request.startsWith("GET /updprg/index.php?view=check&version=8.0.03 HTTP/1.1\r\n")) << request.data();
    EXPECT_TRUE(request.contains("\r\nContent-Type: text/html")) << request.data();
}

// A probe on a closed port and a probe path the server does not serve both count as no connection,
// and then the update service is never asked.
TEST_F(UpdateCheckTest, NoConnectionWithoutAskingTheService)
{
    Offer({200, R"({"versione":"9.0.0"})"});
    for (const QString &probe : {TestHttpServer::ClosedUrl(), server.Url("/missing")}) {
        WriteSettings(server.Url(), probe, "10/03/2024");
        server.requests.clear();
        EXPECT_FALSE(CheckInetMac());
        EXPECT_EQ(AggiornaApp(true, 0, 1), "Impossibile stabile una connessione con il server.");
        for (const QByteArray &request : server.requests)
            EXPECT_FALSE(request.contains("updprg"));
    }
    // CheckInetMac goes by the probe in the settings, while CheckInet succeeds only once the
    // service's "/" is served.
    WriteSettings(server.Url(), server.Url("/home"), {});
    EXPECT_TRUE(CheckInetMac());
    EXPECT_FALSE(CheckInet()); // the service's home page is not served here
    server.Set("/", {200, "home"});
    EXPECT_TRUE(CheckInet());
}

// A service on a closed port raises with a message naming the refused connection.
TEST_F(UpdateCheckTest, ServiceThatCannotBeReachedRaises)
{
    WriteSettings(TestHttpServer::ClosedUrl(), server.Url("/home"), {});
    try {
        AggiornaPrg();
        ADD_FAILURE() << "no failure raised";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), "Verifica degli aggiornamenti non riuscita: il server ha rifiutato la connessione.");
    }
}

// AggiornaPrg waits 300 ms for a reply that never comes; the 50 ms timer firing meanwhile shows
// the wait processes events instead of blocking.
TEST_F(UpdateCheckTest, TheWaitKeepsTheEventLoopTurning)
{
    HttpTimeLimit = 300ms;
    Offer({200, {}, true});
    bool timerRan = false;
    QTimer::singleShot(50, [&timerRan] { timerRan = true; });
    EXPECT_THROW(AggiornaPrg(), AppError);
    EXPECT_TRUE(timerRan);
}

// A body sent in chunks has no length to refuse it by: the cap holds as it
// arrives, and once it is passed the transfer stops, so the program takes
// no more of it (the server can hand over no more than the connection's
// buffers hold).
TEST_F(UpdateCheckTest, ChunkedRepliesKeepToTheCap)
{
    struct Case {
        const char *name;
        TestHttpServer::Reply reply;
        const char *failure; // a part of the failure raised; none for an answer
    };
    // 64 kB pieces; the cases expect the 256 kB cap in the message to be passed by five of them.
    const QByteArray piece(64 * 1024, 'x');
    const Case cases[] = {
        {"one chunk", {200, R"({"versione":"8.0.10"})", false, true, 1}, nullptr},
        {"chunks over the cap", {200, piece, false, true, 5}, "la risposta del server supera 256 kB."},
        {"a drip over the cap", {200, piece, false, true, 0, 5}, "la risposta del server supera 256 kB."},
        {"a drip slower than the limit", {200, "{", false, true, 0, 50}, "non ha risposto entro 0.5 secondi"},
        {"a body without end", {200, piece, false, true, 0}, "la risposta del server supera 256 kB."},
    };
    HttpTimeLimit = 500ms;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Offer(c.reply);
        // Reset for each case so the count taken afterwards holds only what this transfer sent.
        server.chunkedSent = 0;
        try {
            EXPECT_EQ(AggiornaPrg().Versione, "8.0.10");
            EXPECT_EQ(c.failure, nullptr);
        } catch (const AppError &e) {
            ASSERT_NE(c.failure, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.failure)) << e.message().toStdString();
        }
        // Time for a transfer that goes on to show itself.
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // An endless body must stay far below 32 MB sent after the wait, showing the transfer was
        // stopped and not merely left unread.
        EXPECT_LT(server.chunkedSent, 32 * 1024 * 1024);
    }
}

TEST_F(UpdateCheckTest, ReplyFields)
{
    Offer({200, R"({"error":"","sw":"a&b c","md5":"d41d8","size":123456789012,"versione":"8.0.10"})"});
    TUpdResponse resp = AggiornaPrg();
    EXPECT_EQ(resp.Error, "");
    EXPECT_EQ(resp.MD5, "d41d8");
    // A size beyond 32 bits is kept whole.
    EXPECT_EQ(resp.Size, 123456789012);
    EXPECT_EQ(resp.Versione, "8.0.10");
    // The download URL reuses the service address with view=download and the sw field
    // percent-encoded, & as %26 and space as %20.
    EXPECT_EQ(resp.Url, server.Url("/updprg/index.php?view=download&sw=a%26b%20c"));

    // Missing keys read as empty texts and 0; an error of blanks is no error.
    Offer({200, R"({"error":"   ","size":"12"})"});
    resp = AggiornaPrg();
    EXPECT_EQ(resp.Error, "");
    EXPECT_EQ(resp.MD5, "");
    // A size given as a JSON text reads as 0; it is not converted.
    EXPECT_EQ(resp.Size, 0);
    EXPECT_EQ(resp.Versione, "");

    // An error reply leaves the rest unread.
    Offer({200, R"({"error":"Manutenzione","versione":"9.0.0"})"});
    resp = AggiornaPrg();
    EXPECT_EQ(resp.Error, "Manutenzione");
    EXPECT_EQ(resp.Versione, "");
    EXPECT_EQ(resp.Url, "");
}

// Accepting with no other copy open returns an empty text and stores no date. With the notice off
// (first argument false) no question is shown, and the folder this copy claimed, passed as its own
// number, does not count as another copy.
TEST_F(UpdateCheckTest, AcceptedWhenNothingIsOpenElsewhere)
{
    Offer({200, R"({"versione":"8.0.10"})"});
    const QByteArray before = SettingsText();
    notifier.answers = {1}; // "Aggiorna adesso"
    EXPECT_EQ(AggiornaApp(true, 0, 1), "");
    EXPECT_EQ(notifier.shown.size(), 1);
    // Without the notice there is no question; this copy's own folder never counts.
    const auto own = WorkFolder::Claim(WorkBase(), "TRF");
    EXPECT_EQ(AggiornaApp(false, own->Number(), 1), "");
    EXPECT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(SettingsText(), before); // accepting stores no date
}

// A notifier that lets another copy end while its question is shown.
class ClosingNotifier : public FakeNotifier {
public:
    // Answers as FakeNotifier does, then at the closeAt-th question drops the other copy's claim,
    // so AggiornaApp's next check for other copies finds none.
    int Question(const QString &title, const QString &text, const QStringList &buttons, int defaultButton) override
    {
        const int answer = FakeNotifier::Question(title, text, buttons, defaultButton);
        // shown already includes the current question, since the base records it before this
        // check.
        if (shown.size() == closeAt)
            other.reset();
        return answer;
    }
    std::unique_ptr<WorkFolder> other;
    int closeAt = 0;
};

TEST_F(UpdateCheckTest, OtherCopiesQuestionComesBackUntilTheyClose)
{
    Offer({200, R"({"versione":"8.0.10"})"});
    {
        // Another copy keeps its folder; "Continua ad Aggiorna" asks again,
        // "Non aggiornare" refuses (from the options: the date stays, today when absent).
        const auto other = WorkFolder::Claim(WorkBase(), "TRF");
        WriteSettings(server.Url(), server.Url("/home"), {});
        // One new-version question, then the other-copies question three times, continued twice
        // and refused on the third.
        notifier.answers = {1, 1, 1, 0};
        EXPECT_EQ(AggiornaApp(true, 0, 0), "Non aggiornare adesso");
        ASSERT_EQ(notifier.shown.size(), 4);
        for (int i = 1; i < 4; ++i) {
            EXPECT_TRUE(notifier.shown[i].text.startsWith("Altre istanze di Librenza stanno usando file"));
            EXPECT_EQ(notifier.shown[i].buttons, QStringList({"Non aggiornare", "Continua ad Aggiorna"}));
        }
        // With the third argument 0 and no stored date, refusing stores today.
        EXPECT_EQ(StoredUpdate(), DToC(Today()));
    }
    ClosingNotifier closing; // installs itself in place of the fixture's
    closing.other = WorkFolder::Claim(WorkBase(), "TRF");
    closing.closeAt = 3;
    closing.answers = {1, 1, 1};
    // The claim is dropped at the third question, so that third "Continua" lets the update go
    // ahead with no fourth question.
    EXPECT_EQ(AggiornaApp(true, 0, 1), "");
    EXPECT_EQ(closing.shown.size(), 3);
}

TEST(VersionOrder, NumbersPartByPart)
{
    struct Case {
        const char *offered;
        bool newer; // than "8.0.03"
    };
    const Case cases[] = {
        {"8.0.10", true},  {"10.0.0", true},   {"8.1", true},    {"8.0.03.1", true}, {"9", true},
        {"8.0.03", false}, {"8.0.3", false},   {"8.0.3.0", false}, {"8.0.02", false},  {"7.99.99", false},
        {"", false},       {"nuova", false},   {"9.x", false},   {"9..0", false},    {"-9", false},
        {" 9.0", false},   {"9.0.", false},    {"1234567890.0", false},
    };
    // "9" plus 19 times ".0" is 39 characters and accepted; 20 times gives 41, over the
    // 40-character limit.
    EXPECT_TRUE(NewerVersion(QString("9") + QString(".0").repeated(19), "8.0.03"));
    EXPECT_FALSE(NewerVersion(QString("9") + QString(".0").repeated(20), "8.0.03")); // over 40 characters
    for (const Case &c : cases)
        EXPECT_EQ(NewerVersion(c.offered, "8.0.03"), c.newer) << c.offered;
}

} // namespace
