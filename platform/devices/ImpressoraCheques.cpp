#include "platform/devices/ImpressoraCheques.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace dev {

namespace {

TFabricaImpressoraCheques& fabrica() {
    // Built on first use, so registering works even during static initialisation of another source
    // file.
    static TFabricaImpressoraCheques f;
    return f;
}

class TSemImpressora : public TImpressoraCheques {
public:
    explicit TSemImpressora(int modelo) : modelo_(modelo) {}
    void Ativar() override {
        throw rtl::Exception(rtl::Format("Impressora de cheques modelo %d não disponível nesta estação", {modelo_}));
    }
    void Desativar() override {}
    // Printing without a driver raises the same error as activating, instead of losing the cheque
    // silently.
    void Imprimir(const TChequeImpressao&) override { Ativar(); }

private:
    int modelo_;
};

}  // namespace

void RegistrarImpressoraCheques(TFabricaImpressoraCheques Fabrica) { fabrica() = std::move(Fabrica); }

std::unique_ptr<TImpressoraCheques> CriarImpressoraCheques(const TConfigImpressoraCheques& Config) {
    if (fabrica()) return fabrica()(Config);
    return std::make_unique<TSemImpressora>(Config.Modelo);
}

}  // namespace dev
