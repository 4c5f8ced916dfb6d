#pragma once
// A shipment's figures: from its own fields (dry weight, impurity penalties,
// value by the LME, invoice with an ICMS surcharge or a CFEM discount) and
// from its lots (weighted grades and totals, the common LME and dollar).
#include <string>
#include <vector>

#include "ore/EntradaVovozezDados.h"
#include "ore/LacreDados.h"
#include "ore/PesagemDados.h"
#include "platform/rtl/Currency.h"

namespace quarv::vovozez {

inline constexpr const char* MsgICMSInvalido = "ICMS inválido";
inline constexpr const char* MsgCFEMInvalido = "CFEM inválido";
inline constexpr const char* MsgICMSeCFEM = "Não é possível calcular ICMS e CFEM no mesmo embarque";
inline constexpr const char* MsgLMEDiferentes =
    "Impossível calcular o LME: embarque contém lotes com valor do LME diferentes.";
inline constexpr const char* MsgDolarDiferentes =
    "Impossível calcular a cotação do dólar: Embarque contém lotes com cotação do dólar diferentes.";
inline std::string MsgLoteEmOutroEmbarque(int lote, int embarque) {
    return "O lote " + std::to_string(lote) + " já está no embarque nº " + std::to_string(embarque) +
           ": retire-o da lista deste embarque.";
}

// The row of EMBARQUE the calculations read and write.
struct TEmbarque {
    int SobreporIndexadores = 0;
    double ValorLME = 0, ValorDolar = 0, PercLME = 100, TeorFerro = 0;
    double Teor[7] = {}, DescTeor[7] = {}, PenalTeor[7] = {};
    rtl::Currency ValorPenalPorcTeor[7] = {}, ValorPenalTeor[7] = {};
    double PesoUmido = 0, PercUmidade = 0, PesoSeco = 0, TeorEstanho = 0, EstanhoContido = 0;
    rtl::Currency ValorKg, ValorEmbarque;
    double ValorKgNF = 0;
    rtl::Currency ValorNF;
    double ICMS = 0;
    rtl::Currency ValorICMS;
    double CFEM = 0;
    rtl::Currency ValorCFEM;
    rtl::Currency ValorPenalTotal() const;
};

inline constexpr const char* MsgClienteNaoEncontrado = "Cliente não encontrado";

// The shipment from its own fields.
void CalcularValores(TEmbarque& e);
// The shipment from its lots; then its own figures again (every impurity's
// penalty from the aggregated grades). The warnings of lots that disagree
// on LME or dollar, one a line (empty when none).
std::string TotalizarLotes(TEmbarque& e, const std::vector<TLote>& lotes);
// The rates as typed: refused outside their bounds, or when both apply.
void ValidarICMS(const TEmbarque& e, double icms);
void ValidarCFEM(const TEmbarque& e, double cfem);

// ---- On the databases ---------------------------------------------------------------

// A shipment register: the shipment row, its lots (EMBARQUE_ENTRADA) and its
// seals, saved together, its change log on the business database. A lot
// saved into a shipment becomes "Embarcado" (4); a lot taken out, or the lots
// of a deleted shipment, "Faturado" (2) again; a deleted shipment takes its
// lot links and seals with it. The members below are the record as the
// calculations read it: taken from the register's fields, their computed
// values written back; Lotes are the shipment's lots while it is edited.
class TDMEmbarque : public TDMLacre {
public:
    explicit TDMEmbarque(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);

    int ID = 0;
    rtl::TDateTime Data = 0;
    int NumeroEmbarque = 0;
    int Cliente = 0;
    std::string NomeCliente;
    std::string ProcessosDNPM;
    std::string Observacoes;
    TEmbarque Valores;
    std::vector<TLote> Lotes;
    int CodigoUsuario = 0;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "EMBARQUE_VOVOZEZ"; }
    void DataModuleCreate() override;
    void ConferirAlteracao() override;
    // A new shipment: today, 100 % of the LME, the client's ICMS rate (0).
    void Novo() override;
    void Alterar() override;
    void Desistir(bool Manter = false) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    // What is typed in the focused box taken.
    void AntesGravar(bool& Cancelar) override;
    // The lots' links and situations, in the save's transaction.
    void AntesConfirmar() override;
    void AposGravar() override;

    bool Abrir(int id);
    // A lot by its ID: billed or reserved, or shipped in this shipment;
    // "Entrada não encontrada" otherwise.
    void AdicionarLote(int entradaId);
    void RemoverLote(size_t indice);
    void SetCliente(int codigo);
    // The client's state's ICMS rate for the program's product (0 without
    // a client or a rate).
    double AliquotaICMSCliente();
    // The shipment from its lots (the warnings of lots that disagree).
    std::string Recalcular();
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;

private:
    void lerRegistro();
    void lerValores();
    void escreverRegistro();
    void campoAlterado(db::TField& campo);
    bool escrevendo_ = false;
    struct TClienteLido {
        int Codigo = 0;
        std::string Nome;
        double ICMS = 0;
    } clienteLido_;
    std::vector<int> lotesGravados_;   // the lots of the shipment as read
};

}  // namespace quarv::vovozez
