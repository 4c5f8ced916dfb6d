#pragma once
// Secrets out of logs, saved messages and error texts: one routine masks
// passwords, keys and tokens, whatever their length, as written and in the
// escaped forms XML and JSON give them.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// What a masked secret becomes.
inline constexpr std::string_view kSegredoMascarado = "****";

// The text with every secret replaced by kSegredoMascarado: the secret as
// written, XML-escaped and JSON-escaped. A secret of fewer than four
// characters is masked where it stands as a value of its own (between
// characters that are no letter or digit), so that it does not blank parts
// of other words; longer ones wherever they appear. Empty secrets are
// skipped.
std::string MascararSegredos(std::string texto, const std::vector<std::string_view>& segredos);
std::string MascararSegredos(std::string texto, std::initializer_list<std::string_view> segredos);

}  // namespace rtl
