/*
 * Records cheque printing in one shared state: the registered factory makes a device that counts
 * activations and stores printed cheques or raises a planned failure, and the test reads the
 * results through the same pointer.
 */
#include "platform/devices/testing/ImpressoraChequesSimulada.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace dev::teste {

namespace {

class TSimulada : public TImpressoraCheques {
public:
    explicit TSimulada(std::shared_ptr<TEstadoImpressoraCheques> e) : e_(std::move(e)) {}
    void Ativar() override {
        ++e_->Ativacoes;
        e_->Ativa = true;
    }
    void Desativar() override {
        ++e_->Desativacoes;
        e_->Ativa = false;
    }
    void Imprimir(const TChequeImpressao& c) override {
        // Activity is checked first, so a print on an inactive device uses up no planned failure.
        // With FalharProximas at 2, two prints throw and store nothing, and the third is stored.
        if (!e_->Ativa) throw rtl::Exception("Impressora de cheques inativa");
        if (e_->FalharProximas > 0) {
            --e_->FalharProximas;
            throw rtl::Exception("Papel ausente");
        }
        e_->Impressos.push_back(c);
    }

private:
    std::shared_ptr<TEstadoImpressoraCheques> e_;
};

}  // namespace

std::string TEstadoImpressoraCheques::Texto() const {
    std::string r;
    for (const TChequeImpressao& c : Impressos)
        r += rtl::Format("banco=%s valor=%s favorecido=%s data=%s bompara=%s cidade=%s obs=%s\n",
                         {c.Banco, rtl::FormatCurr("0.00", c.Valor), c.Favorecido, rtl::DateToStr(c.Data),
                          c.BomPara == 0 ? std::string() : rtl::DateToStr(c.BomPara), c.Cidade, c.Observacao});
    return r;
}

std::shared_ptr<TEstadoImpressoraCheques> InstalarImpressoraChequesSimulada() {
    auto estado = std::make_shared<TEstadoImpressoraCheques>();
    // The factory holds its own share of the state, which therefore outlives the caller's pointer.
    // Config keeps the settings of the latest device made.
    RegistrarImpressoraCheques([estado](const TConfigImpressoraCheques& c) -> std::unique_ptr<TImpressoraCheques> {
        estado->Config = c;
        return std::make_unique<TSimulada>(estado);
    });
    return estado;
}

}  // namespace dev::teste
