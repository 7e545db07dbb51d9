// Throughput of our JSON reader and writer and our Base64 codec beside the libraries they replace,
// on payloads the size of the largest answers and pictures the workstation handles.
// Usage: bench_codec [rounds-scale]   (prints MB/s and the ratio ours / theirs)

#include "common/Base64.h"
#include "common/Json.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace tarvo;

namespace {

// The five message texts contain multi-byte UTF-8, digits and a double quote that the writer must
// escape. Session i, message m uses kLines[(i + m) % 5], so each session starts one line later
// than the one before.
const char *const kLines[] = {
    "您好，我的账号登录不上去了，提示密码错误，可是我没有改过密码。",
    "充值了648元宝但是没有到账，订单号是 2024061112345678，请帮忙查一下",
    "好的，请您稍等，我这边帮您核实一下订单状态。",
    "[s:12] 谢谢客服！问题已经解决了 <img src=\"http://127.0.0.1/p/1.png\"/>",
    "The event reward \"Dragon's Hoard\" was not delivered to my mailbox / inbox.",
};

// A session list as the back end sends it: players with their game data and recent messages.
Json::Object makePayload(std::size_t targetBytes)
{
    Json::Array sessions;
    // approx is an estimate of the written size, not a measurement. Each message adds 160 plus the
    // byte length of its text, and each session adds another 330. The loop stops once the estimate
    // reaches targetBytes, so the real text can come out larger or smaller.
    std::size_t approx = 0;
    for (int i = 0; approx < targetBytes; ++i) {
        Json::Object player;
        // The uid is built from i: session 0 gives "1001___20___900000" and session 8 gives
        // "1001___21___900008". The other fields mix integers, doubles, booleans and a nested
        // object.
        player << "uid" << ("1001___" + std::to_string(20 + i % 7) + "___" + std::to_string(900000 + i)) << "nickName"
               << ("玩家_" + std::to_string(i) + "号") << "vipLevel" << (i % 15) << "serverName"
               << "星河纪元 一区"
               << "online" << (i % 3 != 0) << "payTotal" << (i * 12.5) << "lastLogin" << (1700000000 + i * 37)
               << "device"
               << (Json::Object() << "os"
                                  << "Android 13"
                                  << "model"
                                  << "Pixel 7");
        Json::Array messages;
        for (int m = 0; m < 6; ++m) {
            const char *line = kLines[(i + m) % 5];
            messages << (Json::Object() << "md5Key"
                                        << "5d41402abc4b2a76b9719d911017c592"
                                        << "showType" << 1 << "sendTime" << (1700000000 + i * 60 + m) << "fromUid"
                                        << (m % 2 ? "kf_wang01" : "player") << "message" << line << "read" << (m < 4));
            approx += 160 + std::strlen(line);
        }
        // tags holds a string, a double and a null, so every value kind appears in the payload.
        player << "messages" << std::move(messages) << "tags" << Json::Array{"VIP", "退款", 3.25, Json::Null{}};
        sessions << std::move(player);
        approx += 330;
    }
    Json::Object payload;
    // sessions.size() is read before the move, because from C++17 the left operand of each << is
    // evaluated first.
    payload << "result" << true << "data"
            << (Json::Object() << "total" << sessions.size() << "sessions" << std::move(sessions));
    return payload;
}

// Best of several rounds, in seconds per run; the best is the figure least disturbed by the
// machine's other work.
double bestSeconds(int rounds, const std::function<void()> &work)
{
    // rounds is at least 15 here, so best always ends as a measured time rather than the starting
    // 1e30.
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

volatile std::size_t sink; // keeps results alive so the work is not optimised away

void report(const char *what, std::size_t bytes, double ours, const char *otherName, double other)
{
    // Each figure is MB per best second. The ratio divides the other library's time by ours, so
    // other 0.02 s and ours 0.01 s print 2.00x, meaning ours took half the time.
    const double mb = double(bytes) / (1024.0 * 1024.0);
    std::printf("%-14s ours %8.1f MB/s   %-14s %8.1f MB/s   ours/theirs %5.2fx\n", what, mb / ours, otherName,
                mb / other, other / ours);
}

} // namespace

int main(int argc, char **argv)
{
    // atoi gives 0 for text that is not a number, and max raises that to 1. So "abc" or "0" runs
    // the base rounds, and "3" runs 45 JSON rounds and 180 Base64 rounds.
    const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int jsonRounds = 15 * scale;
    const int base64Rounds = 60 * scale;

    // 1 << 20 asks for about 1 MiB of estimated text.
    const Json::Object payload = makePayload(1 << 20);
    const std::string text = payload.write();
    const QByteArray qtText = QByteArray::fromStdString(text);
    std::printf("JSON payload: %zu bytes, %zu sessions\n", text.size(),
                payload.get<Json::Object>("data").get<Json::Array>("sessions").size());

    // Every reader must take the text for the comparison to mean anything.
    Json::Object check;
    // Our tree must also write back exactly the text it read. nlohmann's parse with exceptions off
    // reports failure through is_discarded instead of throwing.
    if (!check.parse(text) || check.write() != text || QJsonDocument::fromJson(qtText).isNull() ||
        nlohmann::json::parse(text, nullptr, false).is_discarded()) {
        std::fprintf(stderr, "payload not read back by every reader\n");
        return 1;
    }

    const double oursRead = bestSeconds(jsonRounds, [&] {
        Json::Object object;
        object.parse(text);
        sink = object.size();
    });
    const double qtRead = bestSeconds(jsonRounds, [&] { sink = QJsonDocument::fromJson(qtText).object().size(); });
    const double nlRead = bestSeconds(jsonRounds, [&] { sink = nlohmann::json::parse(text).size(); });

    // The Qt and nlohmann trees are built once, outside the timing, so their write rounds measure
    // serialisation only. Both are asked for indented output, nlohmann with one tab per level.
    const QJsonDocument qtDocument = QJsonDocument::fromJson(qtText);
    const nlohmann::json nlDocument = nlohmann::json::parse(text);
    const double oursWrite = bestSeconds(jsonRounds, [&] { sink = payload.write().size(); });
    const double qtWrite = bestSeconds(jsonRounds, [&] { sink = qtDocument.toJson(QJsonDocument::Indented).size(); });
    const double nlWrite = bestSeconds(jsonRounds, [&] { sink = nlDocument.dump(1, '\t').size(); });

    report("JSON read", text.size(), oursRead, "nlohmann", nlRead);
    report("JSON read", text.size(), oursRead, "QJsonDocument", qtRead);
    report("JSON write", text.size(), oursWrite, "nlohmann", nlWrite);
    report("JSON write", text.size(), oursWrite, "QJsonDocument", qtWrite);

    // The fixed seed 7 gives the same random megabyte on every run, so the Base64 figures can be
    // compared across runs.
    QByteArray binary(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &b : binary)
        b = char(random.bounded(256));
    const QByteArray encoded = binary.toBase64();
    // value_or turns a failed decode into an empty array, which cannot equal the 1 MiB input, so a
    // decode failure stops here. The decode timing below depends on this, since it dereferences
    // the result without a check.
    if (tarvo::base64Encode(binary) != encoded || tarvo::base64Decode(encoded).value_or(QByteArray()) != binary) {
        std::fprintf(stderr, "Base64 results differ from Qt's\n");
        return 1;
    }
    const double oursEncode = bestSeconds(base64Rounds, [&] { sink = tarvo::base64Encode(binary).size(); });
    const double qtEncode = bestSeconds(base64Rounds, [&] { sink = binary.toBase64().size(); });
    const double oursDecode = bestSeconds(base64Rounds, [&] { sink = tarvo::base64Decode(encoded)->size(); });
    const double qtDecode = bestSeconds(base64Rounds, [&] { sink = QByteArray::fromBase64(encoded).size(); });

    std::printf("Base64 binary: %lld bytes, text %lld bytes\n", static_cast<long long>(binary.size()),
                static_cast<long long>(encoded.size()));
    // Encoding is measured against the binary size and decoding against the text size, so each
    // figure is input megabytes per second.
    report("Base64 encode", std::size_t(binary.size()), oursEncode, "Qt", qtEncode);
    report("Base64 decode", std::size_t(encoded.size()), oursDecode, "Qt", qtDecode);
    return 0;
}
