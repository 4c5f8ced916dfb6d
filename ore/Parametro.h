#pragma once
// The ore-intake program's parameters: keys of the key store (most in its own
// database, the manual lot numbering in the business-management one), the
// one-row PARAMETROS table of its own database and the settings INI.
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFile.h"

namespace db {
class TIBDatabase;
}

namespace quarv::vovozez {

// The settings INI (ArquivoIniVovozez, the user's layer over it), made on
// first use and kept; the user's own INI of the report windows.
rtl::TCustomIniFile& GetIniFile();
rtl::TCustomIniFile& GetIniFile2();

// The key's text on the connection, the default when there is no row.
std::string LerConfiguracao(db::TIBDatabase& bd, const std::string& chave, const std::string& padrao);
// update or insert of the key, committed at once.
void GravarConfiguracao(db::TIBDatabase& bd, const std::string& chave, int tipo, const std::string& padrao,
                        const std::string& valor);
// Only while the own connection is open: the key, or its parts key1..keyN
// when key.reccount holds N > 0, deleted from the own database.
void ExcluirConfiguracao(db::TIBDatabase& bd, const std::string& chave);

// Decimals of the key store: written in the fixed Brazilian form ("2,5"),
// read with "," or "." (0 when not a number).
std::string DecimalParaTexto(double valor);
double TextoParaDecimal(const std::string& texto);

// The seven impurities in the order every calculation visits them.
inline constexpr const char* Impurezas[7] = {"ARSENIO", "ZINCO", "ENXOFRE", "COBRE", "FLUOR", "BISMUTO", "ANTIMONIO"};
// Their names as the windows show them ("Arsênio (As)").
inline constexpr const char* NomesImpurezas[7] = {"Arsênio (As)", "Zinco (Zn)",   "Enxofre (S)",   "Cobre (Cu)",
                                                   "Flúor (F)",    "Bismuto (Bi)", "Antimônio (Sb)"};
// A number as a user types it ("44.294,70", "2,5" or "2.5"; empty is 0);
// anything else is refused naming the field.
double NumeroDigitado(std::string texto, const std::string& campo);
// How the windows show values: a date "dd/mm/yyyy" (empty for none), a
// number by its mask, money "#,##0.00".
std::string TextoData(rtl::TDateTime data);
std::string TextoNumero(double valor, const char* mascara = "#,##0.00##");
std::string TextoMoeda(rtl::Currency valor);
// The lower-case key word of an impurity ("arsenio").
std::string ChaveImpureza(int i);

class TParametros {
public:
    double DescTeor(int impureza);
    rtl::Currency ValorPenalPorcTeor(int impureza);
    void SetDescTeor(int impureza, double valor);
    void SetValorPenalPorcTeor(int impureza, rtl::Currency valor);
    double TaxaLME();
    void SetTaxaLME(double v);
    double TeorFerroPenalidade();
    void SetTeorFerroPenalidade(double v);
    bool PermitirAlteracaoProduto();
    void SetPermitirAlteracaoProduto(bool v);
    bool ProcessoDNPMAutomatico();
    void SetProcessoDNPMAutomatico(bool v);
    bool NumeracaoLoteManual();
    void SetNumeracaoLoteManual(bool v);
    bool UsarConfiguracoesQuarv();
    void SetUsarConfiguracoesQuarv(bool v);
    std::string Produto();
    // A column of the own PARAMETROS row 1; only the table's own columns are
    // accepted.
    std::string GetParametro(const std::string& coluna);
};

TParametros& Parametros();
void LiberarParametros();

}  // namespace quarv::vovozez
