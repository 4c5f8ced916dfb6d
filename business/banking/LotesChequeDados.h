#pragma once
// Cheque batches (LOTESCHEQUES, their cheques in ITENSLOTECHQ): cheques of
// the cheque register gathered under a number, a date, a responsible and a
// purpose, by entry number, by a filter or by passing them through a CMC7
// reader.
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMFuncionarios;

// What a CMC7 line gives (its 33 characters after an optional STX).
struct TLinhaCMC7 {
    std::string Banco, Agencia, Conta;
    int Cheque = 0;
};
// "Erro na leitura. Passe o cheque novamente" when it is not a CMC7 line.
TLinhaCMC7 DecodificarCMC7(const std::string& Texto);

// The filter of adding cheques (0, empty and the empty date: any).
struct TFiltroCheques {
    rtl::TDateTime EmissaoInicial = 0, EmissaoFinal = 0, VencimentoInicial = 0, VencimentoFinal = 0;
    std::string Banco, Emitente, Favorecido;
    int Cheque = 0;
};

class TDMLotesCheque : public TDMCadastro1xNQUARV {
public:
    explicit TDMLotesCheque(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
    ~TDMLotesCheque() override;

    TDMFuncionarios* FDMFuncionarios = nullptr;   // owned

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "LOTESCHEQUES"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    void PesquisarResponsavel();
    // The open cheques (situation 0 or 2) of the filter not yet in the
    // batch; the first refusal (a future cheque not confirmed) ends the
    // adding without a message.
    void AdicionarCheques(const TFiltroCheques& Filtro);
    // The cheque read by a CMC7 reader added to the batch being edited (a
    // failure shows its message and adds nothing).
    void LerCMC7(const std::string& Texto);
    // The same, raising instead of showing.
    void AdicionarCMC7(const std::string& Texto);

private:
    void abrirCheques();
    void validarCheque(db::TField& Campo);
    rtl::Currency FValorAtual;
    std::unique_ptr<TCampoEstrangeiro> FResponsavel;
};

}  // namespace quarv
