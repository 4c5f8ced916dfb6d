#pragma once
// The approximate-tax tables of the IBPT kept in the database (TABELA_IBPT):
// importing a file, loading the one in force with its validity warnings,
// looking a code up and writing the approximate-tax text of a document.
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "registers/TabelaIBPT.h"

namespace db {
class TIBDatabase;
}
namespace rtl {
class TStringList;
}

namespace quarv {

enum TIBPTaxTipoTextoInformativo { ttiSimplificado, ttiDetalhado };
enum TIBPTaxRamoComercial { rcIndustria, rcComercio, rcServicos, rcConjugado };

class TDMIbpt {
public:
    TDMIbpt();
    ~TDMIbpt();
    TDMIbpt(const TDMIbpt&) = delete;
    TDMIbpt& operator=(const TDMIbpt&) = delete;

    // The connection; the main one when none is set.
    db::TIBDatabase* Database() const;
    void SetDatabase(db::TIBDatabase* bd) { FDatabase = bd; }

    // Loads the stored table in force (the latest started by today) and
    // warns about its validity; outside it (beyond the tolerance) nothing
    // stays loaded. Without a connection or a table in force: nothing.
    void Atualizar();
    // Stores a file (replacing the row of its version). The file missing:
    // "Arquivo '%s' não encontrado.". A file that cannot be read raises; a
    // store error is shown (Firebird text, or "Erro ao carregar arquivo
    // IBPTax") and rolled back.
    void CarregarArquivo(const std::string& NomeArquivo, bool MostrarMensagem = true);
    // The newest stored version; "" without one or without a connection.
    std::string MaiorVersaoCarregada();
    // The loaded record of the code (trimmed); with UsarGenerico an NCM not
    // found gives the generic "00000000". Null when none.
    const TIBPTaxRegistro* Procurar(std::string_view ACodigo, std::string_view AEX = {},
                                    TIBPTaxTabela ATabela = tabNCM, bool BuscaParcial = false,
                                    bool UsarGenerico = false) const;
    // The same routine under the name other parts of the system use.
    const TIBPTaxRegistro* LocalizarNCM(std::string_view ACodigo, std::string_view AEX = {},
                                        TIBPTaxTabela ATabela = tabNCM, bool BuscaParcial = false,
                                        bool UsarGenerico = false) const {
        return Procurar(ACodigo, AEX, ATabela, BuscaParcial, UsarGenerico);
    }
    // The approximate-tax lines of a document.
    std::unique_ptr<rtl::TStringList> TextoInformativo(rtl::Currency ValorProdutos, rtl::Currency ValorServicos,
                                                       rtl::Currency TributosFederais,
                                                       rtl::Currency TributosEstaduais,
                                                       rtl::Currency TributosMunicipais,
                                                       TIBPTaxTipoTextoInformativo Tipo,
                                                       TIBPTaxRamoComercial RamoComercial,
                                                       bool MostrarZerados = false) const;

    const TTabelaIBPT& Tabela() const { return FIBPTax; }
    int DiasAvisoVencimento() const { return FDiasAvisoVencimento; }
    int DiasToleranciaValidade() const { return FDiasToleranciaValidade; }

private:
    bool ExisteTabelaSeguinte();
    void VerificarVigencia();
    TTabelaIBPT FIBPTax;
    int FDiasAvisoVencimento = 5;
    int FDiasToleranciaValidade = 10;
    db::TIBDatabase* FDatabase = nullptr;
};

// The process's module (made on first use, on the main connection).
TDMIbpt& DMIbpt();

}  // namespace quarv
