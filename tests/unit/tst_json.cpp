/*
 * Exercises the JSON reader and writer through Object, Array and Value. Read tests parse into a
 * container that already holds a stale member, then compare a one-line picture from describe with
 * the expected tree, including what is left after a failed read. Write tests pin the exact tabbed
 * layout and what compact makes of it. Further slots cover round trips, the kMaxDepth nesting
 * limit, copies and self-assignment, typed access on absent or mismatched keys, the Qt conversion
 * helpers, and a fixture of a login answer.
 */
#include "common/Base64.h"
#include "common/Json.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace tarvo;
using namespace tarvo::Json;

// Registering Value as a metatype lets it be stored in a QTest data column and taken out again
// with QFETCH.
Q_DECLARE_METATYPE(tarvo::Json::Value)

namespace {

// A one-line picture of a tree (keys bare, strings quoted as stored), so tables can state the
// expected tree in a glance without depending on the writer under test.
std::string describe(const Value &value)
{
    // Numbers use the library's formatNumber; strings are put between quotes without any escaping,
    // so a quote inside a string shows bare, as in the single quotes row.
    switch (value.kind()) {
    case Value::Kind::Number:
        return formatNumber(value.get<Number>());
    case Value::Kind::String:
        return '"' + value.get<String>() + '"';
    case Value::Kind::Boolean:
        return value.get<Boolean>() ? "true" : "false";
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Invalid:
        return "invalid";
    case Value::Kind::Array: {
        std::string out = "[";
        // While out is only the opening bracket its size is 1, so no comma is written before the
        // first element.
        for (const Value &element : value.get<Array>())
            out += (out.size() > 1 ? "," : "") + describe(element);
        return out + "]";
    }
    case Value::Kind::Object: {
        std::string out = "{";
        // Members come out in the order members() gives them; the tables expect keys in byte
        // order, so b set before a still shows as {a:…,b:…}.
        for (const auto &[key, member] : value.get<Object>().members())
            out += (out.size() > 1 ? "," : "") + key + ":" + describe(member);
        return out + "}";
    }
    }
    // Reached only if kind() returns a value the switch does not list.
    return "?";
}

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray nested(int depth, char open, char close)
{
    // Writes depth opening bytes followed by as many closing ones; for example, depth 2 with
    // brackets gives [[]].
    return QByteArray(depth, open) + QByteArray(depth, close);
}

} // namespace

class TestJson : public QObject {
    Q_OBJECT

private slots:
    void readObject_data();
    void readObject();
    void readArray_data();
    void readArray();
    void readNumber_data();
    void readNumber();
    void write_data();
    void write();
    void roundTrip();
    void deepNestingIsRefused_data();
    void deepNestingIsRefused();
    void insertionAndCopies();
    void typedAccessOutsidePrecondition();
    void qtHelpers_data();
    void qtHelpers();
    void loginAnswerFixture();
};

void TestJson::readObject_data()
{
    // Each row gives the input, whether parse succeeds, and the describe picture of the object
    // afterwards.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("tree");

    QTest::newRow("empty") << QByteArray("{}") << true << QByteArray("{}");
    // Every whitespace byte, vertical tab and form feed included, is skipped, and bytes after the
    // closing brace are never read.
    QTest::newRow("space, line breaks, text after the brace")
        << QByteArray(" \t{\r\n \"a\" :\v1 ,\f\"b\": \"x\"\n}  tail {") << true << QByteArray("{a:1,b:\"x\"}");
    QTest::newRow("single quotes") << QByteArray("{'k':'v', 'n':'say \"hi\"'}") << true
                                   << QByteArray("{k:\"v\",n:\"say \"hi\"\"}");
    QTest::newRow("trailing comma") << QByteArray("{\"a\":1,}") << true << QByteArray("{a:1}");
    // An empty value slot before a comma becomes null rather than an error.
    QTest::newRow("missing value before comma") << QByteArray("{\"a\":,\"b\":2}") << true << QByteArray("{a:null,b:2}");
    QTest::newRow("comment before closing brace") << QByteArray("{\"a\":1 // why\n}") << true << QByteArray("{a:1}");
    // Line comments are accepted before any token, including before the opening brace and between
    // a key, the colon and the value.
    QTest::newRow("comments before tokens")
        << QByteArray("// head\r\n{// k\n\"a\"// c\n://v\n[// e\n1]}") << true << QByteArray("{a:[1]}");
    // A repeated key replaces the earlier value instead of failing.
    QTest::newRow("key twice keeps the later")
        << QByteArray("{\"a\":1,\"a\":\"two\"}") << true << QByteArray("{a:\"two\"}");
    QTest::newRow("u escape to UTF-8") << QByteArray("{\"s\":\"\\u4e2d\\u00e9A\"}") << true
                                       << QByteArray("{s:\"中éA\"}");
    QTest::newRow("surrogate pair") << QByteArray("{\"s\":\"\\ud83d\\ude00\"}") << true << QByteArray("{s:\"😀\"}");
    // A high surrogate not followed by a low one, and a low one standing alone, are each replaced
    // on their own, and the x between them is kept.
    QTest::newRow("lone surrogate replaced")
        << QByteArray("{\"s\":\"\\ud83dx\\ude00\"}") << true << QByteArray("{s:\"\xEF\xBF\xBDx\xEF\xBF\xBD\"}");
    QTest::newRow("short u escape kept") << QByteArray("{\"s\":\"\\u4e\"}") << true << QByteArray("{s:\"\\u4e\"}");
    QTest::newRow("simple escapes") << QByteArray("{\"s\":\"\\/\\\\\\b\\f\\n\\r\\t\\\"\"}") << true
                                    << QByteArray("{s:\"/\\\b\f\n\r\t\"\"}");
    // Unknown escapes keep their backslash, and inside double quotes \' counts as unknown.
    QTest::newRow("unknown escape kept") << QByteArray("{\"s\":\"a\\qb\\'\"}") << true
                                         << QByteArray("{s:\"a\\qb\\'\"}");
    // Only the escape of the enclosing quote is decoded: in single quotes \' gives a bare quote
    // while \" keeps its backslash.
    QTest::newRow("escaped quote in single quotes")
        << QByteArray("{'s':'it\\'s \\\"'}") << true << QByteArray("{s:\"it's \\\"\"}");
    // Raw control bytes inside a string are copied, not refused.
    QTest::newRow("control bytes copied")
        << QByteArray("{\"s\":\"a\tb\x01\"}") << true << QByteArray("{s:\"a\tb\x01\"}");
    QTest::newRow("empty key") << QByteArray("{\"\":true}") << true << QByteArray("{:true}");
    QTest::newRow("nested") << QByteArray("{\"a\":[1,{\"b\":false},[]],\"c\":{},\"d\":null}") << true
                            << QByteArray("{a:[1,{b:false},[]],c:{},d:null}");

    // A failed read keeps what was read before the failure.
    QTest::newRow("array at top") << QByteArray("[1]") << false << QByteArray("{}");
    // Empty input fails and leaves the object empty.
    QTest::newRow("nothing") << QByteArray("") << false << QByteArray("{}");
    // Input that ends after a member fails but keeps the member already read.
    QTest::newRow("cut after member") << QByteArray("{\"a\":1") << false << QByteArray("{a:1}");
    QTest::newRow("missing comma") << QByteArray("{\"a\":1 \"b\":2}") << false << QByteArray("{a:1}");
    QTest::newRow("missing colon") << QByteArray("{\"a\":1,\"b\" 2}") << false << QByteArray("{a:1}");
    // A member whose value fails to read is not added; here the string never closes.
    QTest::newRow("unterminated string") << QByteArray("{\"a\":\"x}") << false << QByteArray("{}");
    QTest::newRow("bad value drops member") << QByteArray("{\"a\":1,\"b\":tru}") << false << QByteArray("{a:1}");
    QTest::newRow("comma alone") << QByteArray("{,}") << false << QByteArray("{}");
    // A failure inside a nested value drops the whole member holding it, so not even the 1 read
    // before the break is kept.
    QTest::newRow("broken inner array") << QByteArray("{\"a\":[1 2]}") << false << QByteArray("{}");
    QTest::newRow("broken array is not an object") << QByteArray("{\"a\":[1 {\"b\":2}}") << false << QByteArray("{}");
    // Keys must be quoted; a bare word is refused.
    QTest::newRow("bare word key") << QByteArray("{a:1}") << false << QByteArray("{}");
}

void TestJson::readObject()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QByteArray, tree);

    Object object;
    object << "stale" << 1; // parse must clear
    // view hands the bytes to the parser; both the return value and the tree left behind are
    // checked, whatever parse returns.
    QCOMPARE(object.parse(view(input)), ok);
    QCOMPARE(bytes(describe(object)), tree);
}

void TestJson::readArray_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("tree");

    QTest::newRow("empty") << QByteArray(" [ ] ") << true << QByteArray("[]");
    QTest::newRow("kinds in order") << QByteArray("[\"s\", 'q', 2, true, false, null, [], {}]") << true
                                    << QByteArray("[\"s\",\"q\",2,true,false,null,[],{}]");
    // An empty slot between commas becomes null, as in objects; only a trailing comma adds
    // nothing.
    QTest::newRow("missing element is null") << QByteArray("[1,,2]") << true << QByteArray("[1,null,2]");
    QTest::newRow("trailing comma") << QByteArray("[1,2,]") << true << QByteArray("[1,2]");
    // A leading plus is accepted and dropped; nullx adds null and then fails on the glued x, and
    // unlike an object member, the element read before the failure stays.
    QTest::newRow("text glued to a literal") << QByteArray("[-1,+2,nullx]") << false << QByteArray("[-1,2,null]");
    QTest::newRow("object at top") << QByteArray("{}") << false << QByteArray("[]");
    // A closing brace cannot start an element, so the array keeps what it had and the read fails.
    QTest::newRow("failed element ends the list") << QByteArray("[1,2,}") << false << QByteArray("[1,2]");
    QTest::newRow("text after bracket not read") << QByteArray("[1] garbage [") << true << QByteArray("[1]");
}

void TestJson::readArray()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QByteArray, tree);

    Array array;
    array << "stale";
    QCOMPARE(array.parse(view(input)), ok);
    QCOMPARE(bytes(describe(array)), tree);
}

void TestJson::readNumber_data()
{
    // Each input is parsed as a bare Value: on failure it must be invalid, on success a Number
    // equal to expected.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << QByteArray("127") << true << 127.0;
    QTest::newRow("plus sign") << QByteArray("+1") << true << 1.0;
    QTest::newRow("leading point") << QByteArray(".5") << true << 0.5;
    QTest::newRow("trailing point") << QByteArray("1.") << true << 1.0;
    QTest::newRow("negative exponent") << QByteArray("-2.5E-3") << true << -0.0025;
    QTest::newRow("exponent after point") << QByteArray("1.e2") << true << 100.0;
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7.0;
    // Underflow is accepted as zero, while overflow two rows below fails instead of giving
    // infinity.
    QTest::newRow("underflow is zero") << QByteArray("1e-400") << true << 0.0;
    // The bracket makes the top value an array; reading stops at the x after 0, and the array
    // fails.
    QTest::newRow("hex stops at x") << QByteArray("[0x1]") << false << 0.0;
    QTest::newRow("overflow") << QByteArray("1e400") << false << 0.0;
    QTest::newRow("exponent without digits") << QByteArray("1e") << false << 0.0;
    QTest::newRow("exponent sign only") << QByteArray("1e+") << false << 0.0;
    QTest::newRow("point alone") << QByteArray(".") << false << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0.0;
    // The word inf is not a number literal.
    QTest::newRow("infinity word") << QByteArray("inf") << false << 0.0;
}

void TestJson::readNumber()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(double, expected);

    Value value;
    QCOMPARE(value.parse(view(input)), ok);
    if (!ok) {
        QVERIFY(!value.isValid());
        return;
    }
    QVERIFY(value.is<Number>());
    // QCOMPARE on doubles is a fuzzy compare, so -0.0025 matches despite any rounding in the
    // reader.
    QCOMPARE(value.get<Number>(), expected);
}

void TestJson::write_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("compactText");

    // b is inserted before a, yet both expected texts list a first.
    Object sample;
    sample << "b"
           << "x"
           << "a" << 1;
    // Layout: one tab per depth, a comma ending each member line but the last, a space before the
    // line break after the last member and after the closing bracket, and a final newline.
    QTest::newRow("layout example") << Value(sample) << QByteArray("{\n\t\"a\":1,\n\t\"b\":\"x\" \n} \n")
                                    << QByteArray("{\"a\":1,\"b\":\"x\"}");

    Object login;
    login << "username"
          << "u"
          << "uid"
          << "1"
          << "token"
          << "t";
    QTest::newRow("keys in byte order") << Value(login)
                                        << QByteArray(
                                               "{\n\t\"token\":\"t\",\n\t\"uid\":\"1\",\n\t\"username\":\"u\" \n} \n")
                                        << QByteArray("{\"token\":\"t\",\"uid\":\"1\",\"username\":\"u\"}");

    Object escapes;
    escapes.set("s", "a\nb\"c/d\\e\b\f\r\t\x01\x1f\x7f中文");
    // Keys are escaped by the same rules as values.
    escapes.set("k\"/", 1);
    QTest::newRow("escaping")
        << Value(escapes)
        << QByteArray("{\n\t\"k\\\"\\/\":1,\n\t\"s\":\"a\\nb\\\"c\\/d\\\\e\\b\\f\\r\\t\\u0001\\u001f\x7f中文\" \n} \n")
        << QByteArray("{\"k\\\"\\/\":1,\"s\":\"a\\nb\\\"c\\/d\\\\e\\b\\f\\r\\t\\u0001\\u001f\x7f中文\"}");

    // Compacting removes layout only: blanks, commas and brackets inside strings stay.
    Object blanks;
    blanks.set("b", "a b");
    blanks.set("c", Array{"x\ty , z", " ] } "});
    blanks.set("d e", "\\");
    QTest::newRow("blanks inside strings")
        << Value(blanks)
        << QByteArray(
               "{\n\t\"b\":\"a b\",\n\t\"c\":[\n\t\t\"x\\ty , z\",\n\t\t\" ] } \" \n\t],\n\t\"d e\":\"\\\\\" \n} \n")
        << QByteArray("{\"b\":\"a b\",\"c\":[\"x\\ty , z\",\" ] } \"],\"d e\":\"\\\\\"}");

    Object nestedObject;
    // Empty lists still put a line break between their brackets in the tabbed form, but not in the
    // compact one.
    nestedObject.set("a", Array{1, Array{}});
    nestedObject.set("b", Object{});
    QTest::newRow("nesting and empty lists")
        << Value(nestedObject) << QByteArray("{\n\t\"a\":[\n\t\t1,\n\t\t[\n\t\t] \n\t],\n\t\"b\":{\n\t} \n} \n")
        << QByteArray("{\"a\":[1,[]],\"b\":{}}");

    // Numbers are written with at most 16 significant digits: 0.1 + 0.2 prints as 0.3 and
    // 123456789012345678 as 1.234567890123457e+17. Integers have no point, and negative zero stays
    // -0.
    QTest::newRow("numbers")
        << Value(Array{3, 1e20, 0.618, -0.0, 0.1 + 0.2, 123456789012345678.0, 1e-7, -2.5})
        << QByteArray("[\n\t3,\n\t1e+20,\n\t0.618,\n\t-0,\n\t0.3,\n\t1.234567890123457e+17,\n\t1e-07,\n\t-2.5 \n] \n")
        << QByteArray("[3,1e+20,0.618,-0,0.3,1.234567890123457e+17,1e-07,-2.5]");
    // NaN, infinity and an invalid Value are all written as null.
    QTest::newRow("other kinds") << Value(Array{true, false, Null{}, Value(), std::numeric_limits<double>::quiet_NaN(),
                                                std::numeric_limits<double>::infinity()})
                                 << QByteArray("[\n\ttrue,\n\tfalse,\n\tnull,\n\tnull,\n\tnull,\n\tnull \n] \n")
                                 << QByteArray("[true,false,null,null,null,null]");
    QTest::newRow("empty object") << Value(Object{}) << QByteArray("{\n} \n") << QByteArray("{}");
    QTest::newRow("empty array") << Value(Array{}) << QByteArray("[\n] \n") << QByteArray("[]");
    // A top-level scalar also gets the trailing space and newline.
    QTest::newRow("top-level scalar") << Value(3) << QByteArray("3 \n") << QByteArray("3");
    QTest::newRow("top-level string") << Value("a b") << QByteArray("\"a b\" \n") << QByteArray("\"a b\"");
    QTest::newRow("empty key") << Value(Object() << "" << 1) << QByteArray("{\n\t\"\":1 \n} \n")
                               << QByteArray("{\"\":1}");
}

void TestJson::write()
{
    QFETCH(Value, value);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, compactText);

    // Value::write and the container's own write must give the same text, and compact must turn
    // that text into the compact column.
    QCOMPARE(bytes(value.write()), text);
    if (value.is<Object>())
        QCOMPARE(bytes(value.get<Object>().write()), text);
    if (value.is<Array>())
        QCOMPARE(bytes(value.get<Array>().write()), text);
    QCOMPARE(bytes(compact(value.write())), compactText);
}

void TestJson::roundTrip()
{
    // Every byte value but zero, single bytes above 0x7f included, must survive write then parse.
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        everyByte.push_back(char(c));

    Object inner;
    inner << "中文键"
          << "玩家：你好"
          << "empty"
          << ""
          << "list" << Array{Array{Array{}}, Object{}, Null{}};
    Object tree;
    tree << "bytes" << everyByte << "quote'd"
         << "a'b\"c"
         << "inner" << inner << "flags" << Array{true, false} << "numbers"
         << Array{0,
                  -1,
                  1700000000,
                  9007199254740992.0,
                  0.1,
                  -123.456e-30,
                  6.02214076e23,
                  std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::denorm_min()};

    Object back;
    // parse also takes the written std::string directly, where the tables go through view.
    QVERIFY(back.parse(tree.write()));
    QCOMPARE(describe(back), describe(tree));
    // Writing the parsed tree again must reproduce the first text byte for byte.
    QCOMPARE(back.write(), tree.write());

    Object fromCompact;
    QVERIFY(fromCompact.parse(compact(tree.write())));
    QCOMPARE(describe(fromCompact), describe(tree));
}

void TestJson::deepNestingIsRefused_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");

    // Arrays nested exactly kMaxDepth deep are accepted; one level more is refused.
    QTest::newRow("arrays at the limit") << nested(kMaxDepth, '[', ']') << true;
    QTest::newRow("arrays past the limit") << nested(kMaxDepth + 1, '[', ']') << false;
    // The outer object and the innermost {} each count as one level, so kMaxDepth - 2 arrays
    // between them reach the limit exactly and kMaxDepth - 1 go one past it.
    QTest::newRow("objects at the limit")
        << "{\"a\":" + QByteArray(kMaxDepth - 2, '[') + "{}" + QByteArray(kMaxDepth - 2, ']') + "}" << true;
    QTest::newRow("objects past the limit")
        << "{\"a\":" + QByteArray(kMaxDepth - 1, '[') + "{}" + QByteArray(kMaxDepth - 1, ']') + "}" << false;
    // A million levels, closed or left open, must come back as a plain failure.
    QTest::newRow("a million brackets") << nested(1000000, '[', ']') << false;
    // Replacing each of the 200000 spaces with {"a": gives that many open objects with no value
    // and no closing brace.
    QTest::newRow("a million open members") << QByteArray(1000000 / 5, ' ').replace(" ", "{\"a\":") << false;
}

void TestJson::deepNestingIsRefused()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);

    Value value;
    QCOMPARE(value.parse(view(input)), ok);
    // The same input also goes to the container of the kind its first byte opens, so Array::parse
    // and Object::parse must keep the same limit as Value::parse.
    if (input.startsWith('[')) {
        Array array;
        QCOMPARE(array.parse(view(input)), ok);
    } else {
        Object object;
        QCOMPARE(object.parse(view(input)), ok);
    }
}

void TestJson::insertionAndCopies()
{
    Object object;
    // A non-string in key place is skipped and the stream still waits for a key, so the next k
    // takes two and replaces the 1.
    object << "k" << 1 << 5 << "k"
           << "two"; // 5 is no key and names nothing
    QCOMPARE(describe(object), std::string("{k:\"two\"}"));

    // Copying an Object copies its members: changing the copy leaves the original as it was.
    Object copy = object;
    copy.get<String>("k") = "changed";
    copy << "extra" << Array{1};
    QCOMPARE(describe(object), std::string("{k:\"two\"}"));

    Value holder(copy);
    // Copies of a Value are separate too: appending to other's array leaves holder's array at one
    // element.
    Value other = holder;
    other.get<Object>().get<Array>("extra") << 2;
    QCOMPARE(describe(holder), std::string("{extra:[1],k:\"changed\"}"));
    QCOMPARE(describe(other), std::string("{extra:[1,2],k:\"changed\"}"));

    // Assigning a part of a value to the value itself must not read freed memory.
    Value self(Object() << "a"
                        << Array{Object() << "b"
                                          << "deep"});
    // First an element deep inside self replaces the whole tree, then a string moved out of it
    // replaces the object that holds it.
    self = self.get<Object>().get<Array>("a").at(0);
    QCOMPARE(describe(self), std::string("{b:\"deep\"}"));
    self = std::move(self.get<Object>().get<String>("b"));
    QCOMPARE(describe(self), std::string("\"deep\""));
}

void TestJson::typedAccessOutsidePrecondition()
{
    Object object;
    object << "n" << 1;
    const Object &constObject = object;

    // Through a const Object, an absent key or a member of another kind yields an empty or zero
    // value, and at() past the end gives an invalid Value.
    QVERIFY(constObject.get<String>("missing").empty());
    QCOMPARE(constObject.get<Number>("missing"), 0.0);
    QVERIFY(constObject.get<Array>("n").empty());
    QVERIFY(constObject.get<Object>("n").empty());
    QCOMPARE(constObject.get<Array>("n").at(3).isValid(), false);

    // Non-const get on an absent key or on a member of another kind returns something whose writes
    // never reach the object, which stays {n:1}.
    object.get<String>("missing") = "lost";
    object.get<String>("n") = "lost";
    QCOMPARE(describe(object), std::string("{n:1}"));
    // has<T> is true only for a present member of kind T.
    QVERIFY(!object.has<String>("n") && object.has<Number>("n") && !object.has<Number>("missing"));
}

void TestJson::qtHelpers_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("boolean");

    // Fallbacks in this table: text "-", number -1, boolean true.
    QTest::newRow("string") << QByteArray("\"中文\"") << QStringLiteral("中文") << -1.0 << true;
    // The number helper reads text only when the whole string is a decimal number; 12px falls
    // back.
    QTest::newRow("numeric string") << QByteArray("\"42\"") << QStringLiteral("42") << 42.0 << true;
    // The boolean helper treats zero as false and other numbers as true, from a number or numeric
    // text, and also reads the text false; any other text falls back.
    QTest::newRow("zero string") << QByteArray("\"0\"") << QStringLiteral("0") << 0.0 << false;
    QTest::newRow("false string") << QByteArray("\"false\"") << QStringLiteral("false") << -1.0 << false;
    QTest::newRow("number") << QByteArray("1700000000") << QStringLiteral("1700000000") << 1.7e9 << true;
    QTest::newRow("fraction") << QByteArray("0.618") << QStringLiteral("0.618") << 0.618 << true;
    QTest::newRow("zero") << QByteArray("0") << QStringLiteral("0") << 0.0 << false;
    // A real boolean is neither text nor number, so only the boolean helper reads it.
    QTest::newRow("boolean") << QByteArray("false") << QStringLiteral("-") << -1.0 << false;
    QTest::newRow("null") << QByteArray("null") << QStringLiteral("-") << -1.0 << true;
    QTest::newRow("object") << QByteArray("{}") << QStringLiteral("-") << -1.0 << true;
    QTest::newRow("number with tail") << QByteArray("\"12px\"") << QStringLiteral("12px") << -1.0 << true;
}

void TestJson::qtHelpers()
{
    QFETCH(QByteArray, member);
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(bool, boolean);

    Object object;
    // The row's member text becomes the value of key m in a one-member object.
    QVERIFY(object.parse(view("{\"m\":" + member + "}")));
    QCOMPARE(Json::text(object, "m", QStringLiteral("-")), text);
    QCOMPARE(Json::number(object, "m", -1), number);
    QCOMPARE(Json::boolean(object, "m", true), boolean);
    QCOMPARE(Json::text(object, "absent", QStringLiteral("-")), QStringLiteral("-"));
    // qstr and utf8 convert back and forth without loss for every row.
    QCOMPARE(qstr(utf8(text)), text);

    Object built;
    // QString and QByteArray values can be streamed in; the QByteArray keeps its zero byte because
    // its length is given.
    built << "q" << text << "b" << QByteArray("a\0b", 3);
    QCOMPARE(Json::text(built, "q"), text);
    QCOMPARE(built.get<String>("b"), std::string("a\0b", 3));
}

void TestJson::loginAnswerFixture()
{
    const QByteArray raw = fileBytes(sourcePath(QStringLiteral("tests/unit/fixtures/login_answer.json")));
    // An empty read fails here, before any parse.
    QVERIFY(!raw.isEmpty());

    Object answer;
    QVERIFY(answer.parse(view(raw)));
    QVERIFY(answer.has<Boolean>("result") && answer.get<Boolean>("result"));
    QVERIFY(answer.has<Object>("data"));
    const Object &data = answer.get<Object>("data");

    // These members hold Base64 of UTF-8 text; a failed decode shows as <error>, so the comparison
    // reports it.
    auto decoded = [&](const char *key) {
        return tarvo::base64DecodeText(qstr(data.get<String>(key))).value_or(QStringLiteral("<error>"));
    };
    QCOMPARE(decoded("nickName"), QStringLiteral("小王客服"));
    QCOMPARE(decoded("groupName"), QStringLiteral("一线客服组"));
    QCOMPARE(decoded("welcomeSay"), QStringLiteral("您好，我是客服小王，很高兴为您服务！"));
    QCOMPARE(decoded("uid"), QStringLiteral("kf_wang01"));
    QCOMPARE(decoded("socketPort"), QStringLiteral("8081"));
    // productList and notice are plain text, not Base64.
    QCOMPARE(qstr(data.get<String>("productList")), QStringLiteral("1001_星河纪元,1002_幻境online"));
    QCOMPARE(Json::text(data, "companyId"), QStringLiteral("1001"));

    const Array &rights = data.get<Array>("rightArray");
    QCOMPARE(rights.size(), std::size_t(3));
    QCOMPARE(rights.get<String>(1), std::string("service@supportOrder"));

    const Array &codes = data.get<Array>("vipCodes");
    QCOMPARE(codes.size(), std::size_t(3));
    QCOMPARE(codes.get<Object>(2).get<String>("val"), std::string("5"));

    const Object &stat = data.get<Object>("queueStat");
    // queueStat mixes a negative fraction, an integer and an array; describe lists its keys in
    // byte order.
    QCOMPARE(describe(stat), std::string("{ratio:-0.125,served:1250,waiting:[12,0,3.5]}"));
    QCOMPARE(qstr(data.get<String>("notice")), QStringLiteral("请注意：\"周末\"值班\n中/转😀"));

    // What the program writes from it reads back to the same tree.
    Object again;
    QVERIFY(again.parse(answer.write()));
    QCOMPARE(describe(again), describe(answer));
}

QTEST_APPLESS_MAIN(TestJson)
#include "tst_json.moc"
