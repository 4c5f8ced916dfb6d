#pragma once
// Code tables and validators of the EFD-Contribuições checks: the CST tables
// of PIS, COFINS, ICMS and IPI, the genre codes and the IBGE municipality
// codes, and the checks of UF, CNPJ, CPF, genre and municipality.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quarv::efd {

extern const std::array<std::string_view, 34> TabCstPis;
extern const std::array<std::string_view, 34> TabCstCofins;
extern const std::array<std::string_view, 114> TabCstIcms;
extern const std::array<std::string_view, 15> TabCstIpi;
extern const std::array<std::string_view, 8> TabCstPisCofinsI100;
extern const std::array<std::string_view, 100> TabGenero;
// The IBGE codes of 5,565 municipalities in ascending order, then 9999999.
std::span<const int32_t> TabMunicipios();

// UF, CNPJ and CPF are read without ".", "/" and "-", in upper case, trimmed.
bool UFValida(std::string_view UF);
// An empty text is valid; otherwise 14 digits, not all zeros, check digits right.
bool CNPJValido(std::string_view CNPJ);
// An empty text is valid; otherwise 11 digits, not one digit repeated, check digits right.
bool CPFValido(std::string_view CPF);
bool GeneroValido(std::string_view Genero);
bool MunicipioValido(int64_t Codigo);

}  // namespace quarv::efd
