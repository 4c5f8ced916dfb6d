// The fiscal-note windows as the rest of the program reaches them: the
// main-menu items of the note register and of "Emitir NFC-e", and the
// "Gerar Nota Fiscal" of the sale, the exchange, the transfer and the delivery.
#include <memory>

#include "business/purchases/DevolucaoFornecedorDados.h"
#include "business/sales/VendasDados.h"
#include "business/sales/filtroPedido.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/Interfaces.h"
#include "business/invoices/issuing/DeclaracaoExportacaoForm.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/InutilizacoesSelecao.h"
#include "business/invoices/windows/MonitorNFeForm.h"
#include "business/invoices/windows/NotaFiscalSelecao.h"
#include "business/invoices/windows/EmitirNFCeForm.h"
#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "framework/UnitMCadastro.h"

namespace quarv {

namespace {

class TGeracaoNotaVendaTelas : public TGeracaoNotaVenda {
public:
    // The note made is opened in the notes register: its right, before
    // anything is asked.
    bool GerarNota(int Numero, int TipoOrigem, TNotaGeradaVenda& Nota) override {
        ExigirTelaDoMenu("NotasFiscais1");
        auto* d = ui::New<TdlgGerarNotaFiscal>(nullptr, Numero, TipoOrigem);
        struct Liberar {
            TdlgGerarNotaFiscal* d;
            ~Liberar() { ui::Free(d); }
        } liberar{d};
        if (d->ShowModal() != ui::mrOk) return false;
        Nota.IDNotaFiscal = d->IdNotaFiscal();
        Nota.TipoOperacao = d->GetTipoOperacao();
        return true;
    }
    void AbrirNota(int IDNotaFiscal, int ModoIdDest) override {
        ExigirTelaDoMenu("NotasFiscais1");
        auto* dm = ui::New<TDMNotasFiscais>(nullptr);
        try {
            if (ModoIdDest >= 0) dm->SetModoDeterminacaoIdDest(ModoIdDest);
            dm->Localizar("ID_NOTAFISCAL", std::to_string(IDNotaFiscal));
        } catch (...) {
            ui::Free(dm);
            throw;
        }
        // A new window on the note, which frees the module with itself.
        TFormMCadastro* f = AbrirFormCadastro<TFormNotasFiscais>(dm, false, false, true);
        if (f) f->FLiberarDM = true;
        else ui::Free(dm);
    }
};

}  // namespace

void RegistrarTelasNotasFiscais() {
    RegistrarTela<TFormNotasFiscais>("NotasFiscais1");
    RegistrarTelaDeclaracaoExportacao();
    RegistrarTela<TFormEmitirNFCe>("EmitirNFCe1");
    RegistrarTela<TFormInutilizacoesSelecao>("Inutilizaes1");
    RegistrarTela<TFormMonitorNFe>("MonitorNFCe1");
    RegistrarTela<TFormSENotaFiscal>("NotaFiscal1");
    auto geracao = std::make_shared<TGeracaoNotaVendaTelas>();
    RegistrarGeracaoNotaVenda(geracao);
    // The returns to suppliers reach the same windows.
    TNotasDevolucaoFornecedor devolucoes;
    devolucoes.Gerar = [geracao](int Numero, int TipoOrigem) {
        TNotaGeradaVenda nota;
        return geracao->GerarNota(Numero, TipoOrigem, nota) ? nota.IDNotaFiscal : 0;
    };
    devolucoes.Abrir = [geracao](int IDNotaFiscal) { geracao->AbrirNota(IDNotaFiscal, -1); };
    devolucoes.Escolher = [](db::TIBDatabase* BancoDados) {
        int id = 0;
        return EscolherNotaFiscal(BancoDados, id) ? id : 0;
    };
    RegistrarNotasDevolucaoFornecedor(devolucoes);
}

}  // namespace quarv
