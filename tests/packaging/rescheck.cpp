// Checks a compiled Windows resource file (.res, as windres -O res writes it)
// for what Explorer shows of pellmora.exe: the version information, German
// (Germany) in Unicode, and an icon group whose icons are all there; and for
// the application manifest Windows reads at start.
//
//   rescheck FILE.res VERSION      VERSION as CMake has it, e.g. 1.0.0.0
//
// Prints one line per fault and exits with 1 if there is any.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kIcon = 3; // RT_ICON
constexpr std::uint16_t kGroupIcon = 14; // RT_GROUP_ICON
constexpr std::uint16_t kVersion = 16; // RT_VERSION
constexpr std::uint16_t kManifest = 24; // RT_MANIFEST
constexpr std::uint16_t kProcessManifest = 1; // CREATEPROCESS_MANIFEST_RESOURCE_ID
constexpr std::uint16_t kGermanGermany = 0x0407;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

std::uint16_t u16(const Bytes &bytes, std::size_t offset)
{
    if (offset + 2 > bytes.size())
        throw std::runtime_error("truncated at offset " + std::to_string(offset));
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t u32(const Bytes &bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(u16(bytes, offset)) | static_cast<std::uint32_t>(u16(bytes, offset + 2)) << 16;
}

// A zero-terminated UTF-16 string from offset; offset moves past the zero.
std::u16string readString(const Bytes &bytes, std::size_t &offset, std::size_t end)
{
    std::u16string text;
    while (offset + 2 <= end) {
        const char16_t unit = u16(bytes, offset);
        offset += 2;
        if (unit == 0)
            return text;
        text.push_back(unit);
    }
    throw std::runtime_error("unterminated string");
}

std::string printable(const std::u16string &text)
{
    std::string out;
    for (const char16_t unit : text)
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

bool equalIgnoringCase(const std::u16string &a, const std::u16string &b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// A resource's type or name: a number (0xFFFF followed by the id) or a string.
struct Key {
    std::optional<std::uint16_t> id;
    std::u16string name;

    std::string describe() const { return id ? std::to_string(*id) : '"' + printable(name) + '"'; }
};

Key readKey(const Bytes &bytes, std::size_t &offset, std::size_t end)
{
    if (u16(bytes, offset) == 0xFFFF) {
        Key key{u16(bytes, offset + 2), {}};
        offset += 4;
        return key;
    }
    return Key{std::nullopt, readString(bytes, offset, end)};
}

struct Resource {
    Key type;
    Key name;
    std::uint16_t language = 0;
    Bytes data;
};

// A .res file is a series of entries, each a RESOURCEHEADER (DataSize,
// HeaderSize, TYPE, NAME, DataVersion, MemoryFlags, LanguageId, Version,
// Characteristics) and its data, every part DWORD aligned. The first entry
// is an empty one that marks the file as 32-bit.
std::vector<Resource> parseResources(const Bytes &bytes)
{
    std::vector<Resource> resources;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::uint32_t dataSize = u32(bytes, offset);
        const std::uint32_t headerSize = u32(bytes, offset + 4);
        const std::size_t headerEnd = offset + headerSize;
        if (headerSize < 16 || headerEnd + dataSize > bytes.size())
            throw std::runtime_error("resource header at offset " + std::to_string(offset) + " runs past the end");
        std::size_t field = offset + 8;
        Resource resource;
        resource.type = readKey(bytes, field, headerEnd);
        resource.name = readKey(bytes, field, headerEnd);
        field = align4(field);
        resource.language = u16(bytes, field + 6); // after DataVersion and MemoryFlags
        resource.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd),
                             bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd + dataSize));
        const bool marker = dataSize == 0 && resource.type.id == 0 && resource.name.id == 0;
        if (!marker)
            resources.push_back(std::move(resource));
        offset = align4(headerEnd + dataSize);
    }
    return resources;
}

// The version resource is a tree of nodes: wLength, wValueLength, wType,
// szKey, then the value and the children, each DWORD aligned.
struct VersionNode {
    std::u16string key;
    bool isText = false;
    Bytes value;
    std::vector<VersionNode> children;

    const VersionNode *child(const std::u16string &wanted) const
    {
        for (const VersionNode &node : children)
            if (equalIgnoringCase(node.key, wanted))
                return &node;
        return nullptr;
    }

    std::u16string text() const
    {
        std::u16string out;
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            const char16_t unit = u16(value, i);
            if (unit == 0)
                break;
            out.push_back(unit);
        }
        return out;
    }
};

VersionNode parseVersionNode(const Bytes &bytes, std::size_t start, std::size_t limit, std::size_t &length)
{
    length = u16(bytes, start);
    const std::uint16_t valueLength = u16(bytes, start + 2);
    const std::size_t end = start + length;
    if (length < 6 || end > limit)
        throw std::runtime_error("version node at offset " + std::to_string(start) + " runs past its parent");
    VersionNode node;
    node.isText = u16(bytes, start + 4) == 1;
    std::size_t offset = start + 6;
    node.key = readString(bytes, offset, end);
    offset = align4(offset);
    // Text values count UTF-16 units, binary ones bytes.
    std::size_t valueBytes = node.isText ? std::size_t{valueLength} * 2 : valueLength;
    if (offset + valueBytes > end)
        valueBytes = end - offset;
    node.value.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + valueBytes));
    offset = align4(offset + valueBytes);
    while (offset < end) {
        std::size_t childLength = 0;
        node.children.push_back(parseVersionNode(bytes, offset, end, childLength));
        offset = align4(offset + childLength);
    }
    return node;
}

class Faults {
public:
    void check(bool ok, const std::string &what)
    {
        if (!ok) {
            std::cout << "FAULT: " << what << '\n';
            ++m_count;
        }
    }
    int exitCode() const { return m_count == 0 ? 0 : 1; }

private:
    int m_count = 0;
};

std::string hex(std::uint32_t value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

void checkVersion(const std::vector<Resource> &resources, const std::uint16_t (&version)[4], Faults &faults)
{
    std::vector<const Resource *> found;
    for (const Resource &resource : resources)
        if (resource.type.id == kVersion)
            found.push_back(&resource);
    faults.check(found.size() == 1, "expected one RT_VERSION resource, found " + std::to_string(found.size()));
    if (found.empty())
        return;
    const Resource &resource = *found.front();
    faults.check(resource.name.id == 1,
                 "RT_VERSION is named " + resource.name.describe() + ", not id 1 (is <winver.h> included?)");
    faults.check(resource.language == kGermanGermany,
                 "RT_VERSION language is " + hex(resource.language) + ", not 0x407");

    std::size_t length = 0;
    const VersionNode root = parseVersionNode(resource.data, 0, resource.data.size(), length);
    faults.check(root.key == u"VS_VERSION_INFO", "version root key is \"" + printable(root.key) + '"');

    // VS_FIXEDFILEINFO: dwSignature, dwStrucVersion, then file and product
    // version, each a most and a least significant DWORD.
    const std::uint32_t wantedMs = static_cast<std::uint32_t>(version[0]) << 16 | version[1];
    const std::uint32_t wantedLs = static_cast<std::uint32_t>(version[2]) << 16 | version[3];
    const bool fixed = root.value.size() >= 52 && u32(root.value, 0) == kFixedFileInfoSignature;
    faults.check(fixed, "VS_FIXEDFILEINFO with signature 0xFEEF04BD missing");
    if (fixed) {
        faults.check(u32(root.value, 8) == wantedMs && u32(root.value, 12) == wantedLs,
                     "FILEVERSION is " + hex(u32(root.value, 8)) + ' ' + hex(u32(root.value, 12)));
        faults.check(u32(root.value, 16) == wantedMs && u32(root.value, 20) == wantedLs,
                     "PRODUCTVERSION is " + hex(u32(root.value, 16)) + ' ' + hex(u32(root.value, 20)));
    }

    const VersionNode *stringInfo = root.child(u"StringFileInfo");
    const VersionNode *table = stringInfo ? stringInfo->child(u"040704B0") : nullptr;
    faults.check(table != nullptr, "StringFileInfo block \"040704B0\" missing");
    if (table) {
        // The text form of the version, as Explorer shows it: "1.00".
        const std::string minor = std::to_string(version[1]);
        const std::string versionText = std::to_string(version[0]) + '.' + (version[1] < 10 ? "0" : "") + minor;
        struct Expected {
            const char16_t *key;
            std::string value; // empty: any text but an empty one
        };
        const Expected expected[] = {
            {u"CompanyName", "Pellmora project"},
            {u"FileDescription", ""},
            {u"FileVersion", versionText},
            {u"InternalName", ""},
            {u"LegalCopyright", ""},
            {u"OriginalFilename", "pellmora.exe"},
            {u"ProductName", "Pellmora"},
            {u"ProductVersion", versionText},
        };
        for (const Expected &entry : expected) {
            const VersionNode *node = table->child(entry.key);
            const std::string name = printable(entry.key);
            if (!node) {
                faults.check(false, "string " + name + " missing");
                continue;
            }
            const std::string value = printable(node->text());
            faults.check(node->isText, "string " + name + " is not text");
            if (entry.value.empty())
                faults.check(!value.empty(), "string " + name + " is empty");
            else
                faults.check(value == entry.value,
                             "string " + name + " is \"" + value + "\", not \"" + entry.value + '"');
        }
    }

    const VersionNode *varInfo = root.child(u"VarFileInfo");
    const VersionNode *translation = varInfo ? varInfo->child(u"Translation") : nullptr;
    faults.check(translation && translation->value == Bytes{0x07, 0x04, 0xB0, 0x04},
                 "VarFileInfo Translation is not 0x0407, 1200");
}

// RT_GROUP_ICON data: idReserved, idType, idCount, then per icon width,
// height, colour count, reserved, planes, bit count, bytes and RT_ICON id.
void checkIcons(const std::vector<Resource> &resources, Faults &faults)
{
    const Resource *group = nullptr;
    for (const Resource &resource : resources)
        if (resource.type.id == kGroupIcon && !group)
            group = &resource;
    faults.check(group != nullptr, "no RT_GROUP_ICON resource");
    if (!group)
        return;
    const std::uint16_t count = u16(group->data, 4);
    faults.check(u16(group->data, 2) == 1 && count > 0, "icon group " + group->name.describe() + " holds no icons");
    bool has16 = false;
    bool has32 = false;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + std::size_t{i} * 14;
        const unsigned width = group->data.at(entry) == 0 ? 256u : group->data.at(entry);
        const std::uint32_t size = u32(group->data, entry + 8);
        const std::uint16_t id = u16(group->data, entry + 12);
        has16 = has16 || width == 16;
        has32 = has32 || width == 32;
        bool present = false;
        for (const Resource &resource : resources)
            present = present || (resource.type.id == kIcon && resource.name.id == id && resource.data.size() == size);
        faults.check(present, "icon " + std::to_string(id) + " of the group is not an RT_ICON of " +
                                  std::to_string(size) + " bytes");
    }
    faults.check(has16 && has32, "icon group lacks a 16x16 or a 32x32 icon");
}

// Windows reads a program's manifest from RT_MANIFEST 1 only; its contents
// are checked in the linked program (tests/windows/resources.sh).
void checkManifest(const std::vector<Resource> &resources, Faults &faults)
{
    const std::string start = "<?xml";
    bool found = false;
    for (const Resource &resource : resources) {
        if (resource.type.id == kManifest && resource.name.id == kProcessManifest) {
            found = true;
            faults.check(std::string(resource.data.begin(), resource.data.end()).starts_with(start),
                         "RT_MANIFEST 1 is no XML document");
        }
    }
    faults.check(found, "no RT_MANIFEST resource with id 1");
}

bool parseVersion(const std::string &text, std::uint16_t (&version)[4])
{
    std::istringstream in(text);
    for (std::size_t i = 0; i < 4; ++i) {
        unsigned long part = 0;
        if (!(in >> part) || part > 0xFFFF || (i < 3 && in.get() != '.'))
            return false;
        version[i] = static_cast<std::uint16_t>(part);
    }
    return in.peek() == std::char_traits<char>::eof();
}

} // namespace

int main(int argc, char *argv[])
{
    std::uint16_t version[4] = {};
    if (argc != 3 || !parseVersion(argv[2], version)) {
        std::cerr << "usage: rescheck FILE.res MAJOR.MINOR.PATCH.TWEAK\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "cannot open " << argv[1] << '\n';
        return 2;
    }
    const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        const std::vector<Resource> resources = parseResources(bytes);
        Faults faults;
        checkVersion(resources, version, faults);
        checkIcons(resources, faults);
        checkManifest(resources, faults);
        return faults.exitCode();
    } catch (const std::exception &error) {
        std::cout << "FAULT: malformed resource file: " << error.what() << '\n';
        return 1;
    }
}
