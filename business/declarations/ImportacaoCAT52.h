#pragma once
// Reading of the fiscal printers' daily files in the CAT 52 layout
// ("CAT-52 / Nota Legal"): fixed-width lines in Windows-1252, the record type
// in the first three characters. The coupon register imports records E01,
// E02, E12, E14 and E15 (TDMCupomFiscal::ImportarCAT52), the Z-reduction
// register E01, E02, E12 and E13 (ImportarReducoesZCAT52).
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TSpeedButton;
class TWinControl;
}  // namespace ui

namespace quarv {

class TFormMCadastro;

namespace cat52 {

// One line of the file as read (bytes of the file) with its number.
struct TLinha {
    int NumeroLinha = 0;
    std::string Texto;
    std::string Tipo() const;
    // Positions 1-based and inclusive; missing positions read as blanks.
    std::string Campo(int Inicio, int Fim) const;
    // The field as text (UTF-8), trimmed.
    std::string Texto8(int Inicio, int Fim) const;
    int Inteiro(int Inicio, int Fim) const;
    // The field's number over 10 to the power Decimais.
    double Numero(int Inicio, int Fim, int Decimais) const;
    // Year, month and day from the 8 positions at Inicio; "Data inválida no
    // registro %s (linha %d)" when they make no date.
    rtl::TDateTime Data(int Inicio) const;
};

// The printer of that serial number (IMPFISCAIS.NR_SERIE); 0 when none.
int LocalizarECFPorSerie(const std::string& NrSerie, db::TIBDatabase* BancoDados);

// The file's lines; "Arquivo '%s' não encontrado." when there is none.
std::vector<TLinha> LerArquivo(const std::string& NomeArquivo);

// 01T1800 gives T1800 (7 characters whose third is "S" or "T"); others trimmed.
std::string NormalizarTotalizador(const std::string& Codigo);
// The buyer's document: empty for blanks or zero; formatted when it is a valid
// CPF (11 digits) or else a valid CNPJ (14); else the text as read.
std::string NormalizarCPFCNPJ(const std::string& Texto);

// The checks that stop an import, made over the whole file before anything is
// written, so that a file that would stop changes nothing: every line after an
// E01 of a registered printer ("ECF '%s' não localizada"), every E02 of the
// company (MensagemCNPJ with the formatted number), every E14 after an E12
// when ExigirE12, every E12 date valid. Extra runs on each line once its
// printer is known (the printer id given).
void VerificarArquivo(const std::vector<TLinha>& Linhas, const std::function<int(const std::string&)>& LocalizarECF,
                      const std::string& CNPJEmpresa, const char* MensagemCNPJ, bool ExigirE12,
                      const std::function<void(const TLinha&, int)>& Extra = nullptr);

// The register windows' "Importar CAT-52 / Nota Legal" button: asks for the
// files and runs Importar once per file chosen, in the order chosen.
ui::TSpeedButton* BotaoImportarCAT52(TFormMCadastro& Form, ui::TWinControl* Pai, int Topo,
                                     std::function<void(const std::string&)> Importar);

}  // namespace cat52
}  // namespace quarv
