#include "web/URLSafety.h"

#include "web/WebURL.h"

#include <QStringList>

#include <array>
#include <memory>

#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString publicAddress = u"203.0.113.7"_s;

QList<IPAddress> addresses(const QStringList &texts) {
    QList<IPAddress> list;
    for (const QString &text : texts)
        list.append(IPAddress::parse(text).value());
    return list;
}

/// How the gate has judged, and whose addresses it has asked for.
struct Judgement {
    bool passes = true;
    QStringList asked;

    bool operator==(const Judgement &) const = default;
};

Judgement judged(const QUrl &url, const QStringList &known = {publicAddress}) {
    Judgement judgement;
    try {
        urlSafety::check(url, [&](const QString &host) {
            judgement.asked.append(host);
            return addresses(known);
        });
    } catch (const urlSafety::Blocked &) {
        judgement.passes = false;
    }
    return judgement;
}

Judgement judged(const QString &text, const QStringList &known = {publicAddress}) {
    const auto url = parseURL(text);
    EXPECT_TRUE(url) << text.toStdString();
    return judged(url.value_or(QUrl()), known);
}

const Judgement blocked{.passes = false, .asked = {}};
const Judgement passed{.passes = true, .asked = {}};

Judgement passedAs(const QString &name) {
    return {.passes = true, .asked = {name}};
}

/// The host to which libcurl would connect; empty if it knows none.
QString hostForRequest(const QUrl &url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    char *host = nullptr;
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.toEncoded().constData(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return {};
    QString text = QString::fromUtf8(host);
    curl_free(host);
    if (text.startsWith(u'['))
        text = text.sliced(1, text.size() - 2);
    return text;
}

/// The ways to write the address of four numbers that resolvers and browsers have known.
QStringList formsOf(const std::array<quint32, 4> &part) {
    const quint32 number = part[0] << 24 | part[1] << 16 | part[2] << 8 | part[3];
    const quint32 lastThree = number & 0xFFFFFF;
    const quint32 lastTwo = number & 0xFFFF;
    const QString dotted = u"%1.%2.%3.%4"_s.arg(part[0]).arg(part[1]).arg(part[2]).arg(part[3]);
    QString wide = dotted;
    for (QChar &each : wide)
        each = each == u'.' ? QChar(u'\u3002') : QChar(each.unicode() - u'0' + u'\uFF10');
    QString encoded;
    for (const QChar each : dotted)
        encoded += u"%%1"_s.arg(each.unicode(), 2, 16, QChar(u'0'));
    return {
        dotted,
        wide,
        encoded,
        QString::number(number),
        u"0x%1"_s.arg(number, 0, 16),
        u"0X%1"_s.arg(number, 0, 16).toUpper(),
        u"0%1"_s.arg(number, 0, 8),
        u"%1.%2"_s.arg(part[0]).arg(lastThree),
        u"%1.%2.%3"_s.arg(part[0]).arg(part[1]).arg(lastTwo),
        u"0x%1.0x%2.0x%3.0x%4"_s.arg(part[0], 0, 16)
            .arg(part[1], 0, 16)
            .arg(part[2], 0, 16)
            .arg(part[3], 0, 16),
        u"0%1.0%2.0%3.0%4"_s.arg(part[0], 0, 8).arg(part[1], 0, 8).arg(part[2], 0, 8).arg(part[3], 0, 8),
        u"0%1.%2.0x%3"_s.arg(part[0], 0, 8).arg(part[1]).arg(lastTwo, 0, 16),
        u"[::ffff:%1]"_s.arg(dotted),
        u"[::FFFF:%1:%2]"_s.arg(number >> 16, 0, 16).arg(lastTwo, 0, 16),
        u"[0:0:0:0:0:ffff:%1:%2]"_s.arg(number >> 16, 4, 16, QChar(u'0')).arg(lastTwo, 4, 16, QChar(u'0'))};
}

struct Border {
    std::array<quint32, 4> address;
    bool passes;
};

/// The first and the last address of each blocked range, and their neighbours.
constexpr std::array<Border, 23> borders{
    {{{0, 0, 0, 0}, false},         {{0, 255, 255, 255}, false},   {{1, 0, 0, 0}, true},
     {{9, 255, 255, 255}, true},    {{10, 0, 0, 0}, false},        {{10, 255, 255, 255}, false},
     {{11, 0, 0, 0}, true},         {{126, 255, 255, 255}, true},  {{127, 0, 0, 0}, false},
     {{127, 255, 255, 255}, false}, {{128, 0, 0, 0}, true},        {{169, 253, 255, 255}, true},
     {{169, 254, 0, 0}, false},     {{169, 254, 255, 255}, false}, {{169, 255, 0, 0}, true},
     {{172, 15, 255, 255}, true},   {{172, 16, 0, 0}, false},      {{172, 31, 255, 255}, false},
     {{172, 32, 0, 0}, true},       {{192, 167, 255, 255}, true},  {{192, 168, 0, 0}, false},
     {{192, 168, 255, 255}, false}, {{192, 169, 0, 0}, true}}};

const QStringList namesThatPass{
    u"example.test"_s,
    u"EXAMPLE.Test"_s,
    u"example.test."_s,
    u"localhost.example"_s,
    u"local"_s,
    u"xlocal"_s,
    u"notlocalhost"_s,
    u"a.local.example"_s,
    u"localhost."_s,
    u"printer.local."_s,
    u"127.0.0.1.example"_s,
    u"127.0.0.1."_s,
    u"1.2.3.4.5"_s,
    u"256.1.1.1"_s,
    u"1.2.3.256"_s,
    u"4294967296"_s,
    u"08.1.1.1"_s,
    u"0x"_s,
    u"a_b.test"_s,
    u"ex\u00E4mple.test"_s,
    u"\u2603.test"_s,
    u"xn--exmple-cua.test"_s,
    u"fa\u00DF.test"_s,
    u"\uFF45xample.test"_s,
    u"example\u3002test"_s,
    u"\u00E4\u00F6\u00FC.de"_s,
    u"ex%61mple.test"_s,
    u"a--b.test"_s,
};

} // namespace

TEST(URLSafety, onlyTheWebIsAllowed) {
    for (const QString &text :
         {u"http://e.test/"_s, u"https://e.test"_s, u"HTTP://E.TEST/"_s, u"hTTpS://e.test:8443/x?y#z"_s})
        EXPECT_EQ(judged(text), passedAs(u"e.test"_s)) << text.toStdString();
    for (const QString &text :
         {u"ftp://e.test/"_s, u"file:///etc/passwd"_s, u"file://e.test/x"_s, u"//e.test/"_s, u"e.test"_s,
          u"e.test/x"_s, u"/x"_s, u"?x"_s, u"javascript:alert(1)"_s, u"data:text/html,x"_s,
          u"httpss://e.test"_s, u"htt://e.test/"_s, u"ws://e.test/"_s, u"gopher://e.test/"_s,
          u"view-source:http://e.test/"_s, u"http+x://e.test/"_s, u"mailto:a@e.test"_s, u"about:blank"_s})
        EXPECT_EQ(judged(text), blocked) << text.toStdString();
}

TEST(URLSafety, aUserOrAPasswordIsBlockedAnEmptyOneToo) {
    for (const QString &text :
         {u"https://user@e.test/"_s, u"https://user:pw@e.test/"_s, u"https://:pw@e.test/"_s,
          u"https://user:@e.test/"_s, u"https://:@e.test/"_s, u"https://@e.test/"_s, u"https://%40@e.test/"_s,
          u"http://8.8.8.8@127.0.0.1/"_s, u"http://127.0.0.1:80\\@e.test/"_s, u"http://e.test\\@x.test/"_s})
        EXPECT_EQ(judged(text), blocked) << text.toStdString();
    for (const QString &text : {u"https://e.test/@x"_s, u"https://e.test?@x"_s, u"https://e.test#@x"_s})
        EXPECT_EQ(judged(text), passedAs(u"e.test"_s)) << text.toStdString();
}

TEST(URLSafety, noHostIsBlocked) {
    for (const QString &text : {u"http:"_s, u"http:x"_s, u"http:/x"_s, u"http:///x"_s, u"https://"_s,
                                u"https://?x"_s, u"https://#x"_s, u"http:127.0.0.1"_s, u"http:/127.0.0.1/"_s})
        EXPECT_EQ(judged(text), blocked) << text.toStdString();
    EXPECT_EQ(judged(QUrl()), blocked);
}

TEST(URLSafety, namesOfThisNetworkAreBlockedAndNobodyIsAsked) {
    for (const QString &host :
         {u"localhost"_s, u"LocalHost"_s, u"printer.local"_s, u"a.b.LOCAL"_s, u"a.localhost"_s,
          u"A.LOCALHOST"_s, u"%6Cocalhost"_s, u"\u24C1\u24C4\u24B8\u24B6\u24C1host"_s, u"localho\uFB06"_s,
          u"loca\u00ADlhost"_s, u"\uFF4Cocalhost"_s, u"printer\u3002local"_s, u"printer%2elocal"_s,
          u"x\uFF0Elocalhost"_s, u"loca\u2113host"_s})
        EXPECT_EQ(judged(u"https://%1/"_s.arg(host)), blocked) << host.toStdString();
}

TEST(URLSafety, addressesAreJudgedInEveryFormAndNobodyIsAsked) {
    for (const Border &border : borders) {
        for (const QString &form : formsOf(border.address)) {
            for (const QString &url : {u"http://%1/"_s, u"https://%1:8080/x"_s, u"HTTP://%1?x"_s})
                EXPECT_EQ(judged(url.arg(form)), border.passes ? passed : blocked) << form.toStdString();
        }
    }
}

TEST(URLSafety, addressesOfVersionSixAreJudgedWithoutTheirBrackets) {
    for (const QString &host : {u"::1"_s, u"0:0:0:0:0:0:0:1"_s, u"fc00::1"_s, u"FDff::"_s, u"fe80::1"_s,
                                u"FEBF::1"_s, u"::ffff:10.0.0.1"_s, u"::ffff:a00:1"_s})
        EXPECT_EQ(judged(u"https://[%1]/"_s.arg(host)), blocked) << host.toStdString();
    for (const QString &host : {u"::"_s, u"::2"_s, u"::127.0.0.1"_s, u"::ffff:8.8.8.8"_s, u"fec0::1"_s,
                                u"64:ff9b::10.0.0.1"_s, u"ff02::1"_s, u"2001:db8::1"_s, u"FE7F::1"_s})
        EXPECT_EQ(judged(u"https://[%1]/"_s.arg(host)), passed) << host.toStdString();
}

TEST(URLSafety, anAddressWithAZoneIsForTheSystemToRead) {
    EXPECT_EQ(judged(u"http://[fe80::1%25eth0]/"_s).asked, QStringList{u"fe80::1%eth0"_s});
    EXPECT_EQ(judged(u"http://[fe80::1%eth0]/"_s).asked, QStringList{u"fe80::1%eth0"_s});
    for (const QString &text : {u"http://[fe80::1%251]/"_s, u"http://[::1%251]/"_s,
                                u"http://[fe80::1%25none]/"_s, u"http://[::ffff:127.0.0.1%251]/"_s})
        EXPECT_THROW(urlSafety::check(QUrl(text)), urlSafety::Blocked) << text.toStdString();
}

TEST(URLSafety, aNameIsJudgedByAllItsAddresses) {
    const QString url = u"https://e.test/"_s;
    EXPECT_TRUE(judged(url, {u"203.0.113.7"_s, u"2001:db8::1"_s}).passes);
    EXPECT_FALSE(judged(url, {}).passes);
    EXPECT_FALSE(judged(url, {u"10.0.0.1"_s}).passes);
    EXPECT_FALSE(judged(url, {u"203.0.113.7"_s, u"10.0.0.1"_s}).passes);
    EXPECT_FALSE(judged(url, {u"::1"_s, u"203.0.113.7"_s}).passes);
    EXPECT_FALSE(judged(url, {u"203.0.113.7"_s, u"203.0.113.8"_s, u"::ffff:192.168.1.1"_s}).passes);
    EXPECT_TRUE(judged(url, {u"100.64.0.1"_s, u"255.255.255.255"_s, u"::"_s}).passes);
}

TEST(URLSafety, aResolverThatFailsBlocks) {
    const auto failing = [](const QString &) -> QList<IPAddress> { throw urlSafety::Blocked(); };
    EXPECT_THROW(urlSafety::check(QUrl(u"https://e.test/"_s), failing), urlSafety::Blocked);
    EXPECT_NO_THROW(urlSafety::check(QUrl(u"https://203.0.113.7/"_s), failing));
}

TEST(URLSafety, theSystemIsAskedUnlessThereIsAnotherResolver) {
    EXPECT_TRUE(urlSafety::resolve(u"localhost"_s).contains(IPAddress::parse(u"127.0.0.1"_s).value()));
    EXPECT_EQ(urlSafety::resolve(u"203.0.113.7"_s), addresses({publicAddress}));
    EXPECT_THROW(urlSafety::resolve(u"nobody.invalid"_s), urlSafety::Blocked);
    EXPECT_THROW(urlSafety::check(QUrl(u"https://nobody.invalid/"_s)), urlSafety::Blocked);
}

TEST(URLSafety, aNameIsAskedForAsTheRequestWillHaveIt) {
    for (const QString &name : namesThatPass) {
        for (const QString &text : {u"https://%1/"_s, u"http://%1:8080?x"_s, u"http://%1"_s}) {
            // Not arg(): a percent sign in a name is one.
            const auto url = parseURL(QString(text).replace(u"%1"_s, name));
            ASSERT_TRUE(url) << name.toStdString();
            EXPECT_EQ(judged(*url), passedAs(hostForRequest(*url))) << name.toStdString();
        }
    }
}

TEST(URLSafety, whatIsNoURLIsNone) {
    for (const QString &text : {u""_s,
                                u" http://e.test/"_s,
                                u"http://e.test\\x/"_s,
                                u"http://a b/"_s,
                                u"http://a%20b/"_s,
                                u"http://127.0.0.1%00.e.test/"_s,
                                u"http://a%2Fb/"_s,
                                u"http://a%5Cb/"_s,
                                u"http://[::1"_s,
                                u"http://[::1]x/"_s,
                                u"http://::1/"_s,
                                u"http://[::ffff:127.1]/"_s,
                                u"http://[::1%00]/"_s,
                                u"http://e.test:99999/"_s,
                                u"http://e.test:x/"_s,
                                u"http://a..b/"_s,
                                u"http://.a/"_s,
                                u"http://a@b@c/"_s,
                                u"http://a\tb/"_s,
                                u"http://a\n/"_s,
                                u"http://<a>/"_s,
                                u"http://[1.2.3.4]/"_s})
        EXPECT_FALSE(parseURL(text)) << text.toStdString();
}
