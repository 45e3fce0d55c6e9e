/*
 * Turns the fixed-layout records into little-endian byte arrays and back. One field walk per
 * record type serves both directions: ToBytes runs it with an Encoder, FromBytes with a Decoder,
 * each moving a pointer through the array. The pointer is not bounds-checked, so a walk must visit
 * exactly sizeof(Record) bytes, in the order of the header's asserted offsets.
 */
#include "model/records.h"

#include <concepts>
#include <type_traits>

namespace sorika {
namespace {

// Each record's fields in stored order, for both directions; `visit` gets
// every field that is one stored number or one byte.
template <typename Design, typename Visit>
requires std::same_as<std::remove_const_t<Design>, DesignRecord>
void VisitFields(Design& d, Visit& visit) {
    for (auto& colour : d.colour)
        visit(colour);
    visit(d.handColour);
    visit(d.tickColour);
    visit(d.frameColour);
    visit(d.handThickness);
    visit(d.handShape);
    visit(d.tickStyle);
    visit(d.pattern);
    visit(d.frameColourOn);
    // Visited although unused: 28 bytes of colours, 5 single bytes and these 3 make up the 36.
    for (auto& byte : d.reserved)
        visit(byte);
}

template <typename Alarms, typename Visit>
requires std::same_as<std::remove_const_t<Alarms>, AlarmTable>
void VisitFields(Alarms& a, Visit& visit) {
    for (auto& e : a.entry) {
        visit(e.hour);
        visit(e.minute);
        visit(e.repeat);
        visit(e.enabled);
    }
}

// The numbers take 36 bytes and the custom colours 64, so Design starts at 100, Alarm at 136 and
// BmpFile at 160, ending at 420.
template <typename Settings, typename Visit>
requires std::same_as<std::remove_const_t<Settings>, ClockSettings>
void VisitFields(Settings& s, Visit& visit) {
    for (auto* number :
         {&s.OldX, &s.OldY, &s.NowX, &s.NowY, &s.width, &s.height, &s.FrameFlag, &s.TopMostFlag, &s.YokeFlag})
        visit(*number);
    for (auto& colour : s.CustColors)
        visit(colour);
    VisitFields(s.Design, visit);
    VisitFields(s.Alarm, visit);
    for (auto& c : s.BmpFile)
        visit(c);
}

template <typename T>
concept OneByte = sizeof(T) == 1;

// Writes the fields it is given as little-endian bytes, one after the other.
struct Encoder {
    std::uint8_t* at;
    void operator()(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = static_cast<std::uint8_t>(v >> shift);
    }
    // Negative numbers go out as two's complement: -1 becomes ff ff ff ff.
    void operator()(std::int32_t v) { (*this)(static_cast<std::uint32_t>(v)); }
    template <OneByte Byte>
    void operator()(Byte v) {
        *at++ = static_cast<std::uint8_t>(v);
    }
};

// Reads them back in the same order.
struct Decoder {
    const std::uint8_t* at;
    void operator()(std::uint32_t& v) {
        // The bytes are ORed in, so the field's old value must be cleared first. Bytes 34 12 00 00
        // give 0x34 | 0x1200 = 0x1234.
        v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= static_cast<std::uint32_t>(*at++) << shift;
    }
    void operator()(std::int32_t& v) {
        std::uint32_t u;
        (*this)(u);
        v = static_cast<std::int32_t>(u);
    }
    template <OneByte Byte>
    void operator()(Byte& v) {
        v = static_cast<Byte>(*at++);
    }
};

template <typename Record>
RecordBytes<Record> Encode(const Record& record) {
    // Left uninitialised: the walk has to fill every byte, so a field missing from VisitFields
    // would leave indeterminate bytes at the end.
    RecordBytes<Record> bytes;
    Encoder encoder{bytes.data()};
    VisitFields(record, encoder);
    return bytes;
}

// Overwrites every visited field; FromLeadingBytes therefore encodes the current record first to
// keep what short input lacks.
template <typename Record>
void Decode(Record& record, const RecordBytes<Record>& bytes) {
    Decoder decoder{bytes.data()};
    VisitFields(record, decoder);
}

}  // namespace

RecordBytes<DesignRecord> ToBytes(const DesignRecord& record) { return Encode(record); }
RecordBytes<AlarmTable> ToBytes(const AlarmTable& record) { return Encode(record); }
RecordBytes<ClockSettings> ToBytes(const ClockSettings& record) { return Encode(record); }
void FromBytes(DesignRecord& record, const RecordBytes<DesignRecord>& bytes) { Decode(record, bytes); }
void FromBytes(AlarmTable& record, const RecordBytes<AlarmTable>& bytes) { Decode(record, bytes); }
void FromBytes(ClockSettings& record, const RecordBytes<ClockSettings>& bytes) { Decode(record, bytes); }

}  // namespace sorika
