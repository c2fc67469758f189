/*
 * Splits a record into its named sections and pastes them back, both by the start and length
 * figures of the model profile. Positions count from 1, and the channel blocks follow one another
 * from Timbre.start. The size of the Channels vector decides between eight timbres and sixteen
 * tracks. Cutting accepts a short record, while joining refuses sections of the wrong length.
 */
#include "combi/combi_sections.h"

#include "app/model_profile.h"
#include "app/record_forms.h"

namespace pel {

namespace {
constexpr int kNameLength = 16;
}

int SongSetupLength(const ModelProfile& p) {
  // The start counts from 1, so start - 1 is the number of bytes before the first block: 224 + 16
  // * 28 = 672.
  return p.Combi.Timbre.start - 1 + kSongTracks * p.Combi.Timbre.length;
}

int ChannelStart(const ModelProfile& p, int i) { return p.Combi.Timbre.start + i * p.Combi.Timbre.length; }

void CutSections(const ModelProfile& p, std::string_view record, CombiSections& out) {
  const CombiLayout& L = p.Combi;
  auto mid = [&](const SectionRange& r) { return rec::Mid(record, r.start, r.length); };
  out.Name = rec::Mid(record, 1, kNameLength);
  for (std::size_t k = 0; k < 5; ++k) out.Effects[k] = rec::Mid(record, L.IfxStarts[k], form::kInsertEffect);
  out.Effects[5] = rec::Mid(record, L.MfxStarts[0], form::kMasterEffect);
  out.Effects[6] = rec::Mid(record, L.MfxStarts[1], form::kMasterEffect);
  out.MasterFxRouting = mid(L.MfxRouting);
  out.MasterEq = mid(L.Eq);
  out.ArpCommon = mid(L.ArpCommon);
  out.ArpA = mid(L.ArpA);
  out.ArpB = mid(L.ArpB);
  out.Common = mid(L.Common);
  for (std::size_t i = 0; i < out.Channels.size(); ++i)
    out.Channels[i] = rec::Mid(record, ChannelStart(p, static_cast<int>(i)), L.Timbre.length);
}

Bytes JoinSections(const ModelProfile& p, const CombiSections& s) {
  const CombiLayout& L = p.Combi;
  const int channels = static_cast<int>(s.Channels.size());
  const int length = L.Timbre.start - 1 + channels * L.Timbre.length;
  if (L.RecordLength <= 0 || (channels != kCombiTimbres && channels != kSongTracks)) return {};
  Bytes out(static_cast<std::size_t>(length), '\0');
  bool whole = true;
  auto put = [&](int start, int len, const Bytes& section) {
    // A section of the wrong length only clears the flag here; the remaining sections are still
    // put, and the last line then drops the whole result.
    if (section.size() != static_cast<std::size_t>(len)) whole = false;
    rec::Put(out, start, section);
  };
  put(1, kNameLength, s.Name);
  // With one insert slot, slots 1 to 4 are neither written nor checked for length.
  const int ifxSlots = p.IsLE() ? 1 : 5;
  for (int k = 0; k < ifxSlots; ++k)
    put(L.IfxStarts[static_cast<std::size_t>(k)], form::kInsertEffect, s.Effects[static_cast<std::size_t>(k)]);
  put(L.MfxStarts[0], form::kMasterEffect, s.Effects[5]);
  put(L.MfxStarts[1], form::kMasterEffect, s.Effects[6]);
  put(L.MfxRouting.start, L.MfxRouting.length, s.MasterFxRouting);
  put(L.Eq.start, L.Eq.length, s.MasterEq);
  put(L.ArpCommon.start, L.ArpCommon.length, s.ArpCommon);
  put(L.ArpA.start, L.ArpA.length, s.ArpA);
  put(L.ArpB.start, L.ArpB.length, s.ArpB);
  put(L.Common.start, L.Common.length, s.Common);
  for (int i = 0; i < channels; ++i) put(ChannelStart(p, i), L.Timbre.length, s.Channels[static_cast<std::size_t>(i)]);
  return whole ? out : Bytes{};
}

}  // namespace pel
