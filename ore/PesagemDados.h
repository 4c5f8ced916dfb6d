#pragma once
// The weighing of a lot: it comes into being here in situation "Pesado"
// with its date, member, product, wet weight, recipient and seals, numbered
// from the lot generator or by hand; it stays editable here while weighed.
#include <functional>
#include <string>
#include <vector>

#include "ore/EntradaVovozezDados.h"
#include "ore/LacreDados.h"

namespace db {
class TIBDatabase;
}

namespace quarv::vovozez {

inline constexpr const char* MsgLoteAnalisado = "Alteração não permitida: lote já analisado";
inline constexpr const char* MsgOperacaoCancelada = "Operação cancelada pelo usuário";


// A member ("COOPERADOS") or client ("CLIENTES") by code, or by the first
// name that contains the text, among those the lookups offer: active people,
// and clients neither in situation 'N' nor without address and city.
bool LocalizarPessoa(db::TIBDatabase& bd, const char* tabela, int codigo, const std::string& nome, int& achado,
                     std::string& nomeAchado);

class TDMCooperados;
class TDMCliente;

// The register of the weighed lots (situation 0 of ENTRADA) with their seals.
class TDMPesagem : public TDMLacre {
public:
    explicit TDMPesagem(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "ENTRADA_VOVOZEZ"; }
    void DataModuleCreate() override;
    // The row read again; a lot analysed meanwhile is refused.
    void ConferirAlteracao() override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;

    // The mode of the business database's "vovozez.numeracao_lote_manual".
    bool NumeracaoManual();
    // Asked when the weighing date is before today (No preselected).
    std::function<bool(const std::string& pergunta)> ConfirmarData;
    // The search windows: the chosen row goes into the lot.
    void PesquisarCooperado();
    void PesquisarDestinatario();
    TDMCooperados* Cooperados() { return cooperados_; }
    TDMCliente* Clientes() { return clientes_; }

private:
    TDMCooperados* cooperados_ = nullptr;
    TDMCliente* clientes_ = nullptr;
    std::string nomeCooperado_, nomeDestinatario_;   // the names last taken from the lookups
    bool ajustando_ = false;
};

}  // namespace quarv::vovozez
