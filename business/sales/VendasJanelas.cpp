// The small windows the sale opens on its own rows: a new address of the
// client, the item's alternative description and its product's photo.
#include <memory>
#include <utility>

#include "business/products/JanelasProduto.h"
#include "business/sales/VendasDados.h"
#include "common/TransacaoPropria.h"
#include "framework/DialogosEdicao.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/Forms.h"
#include "registers/EnderecoDados.h"
#include "registers/EnderecoDialog.h"

namespace quarv {

namespace {

// A window or module of this unit, freed however the work on it ends.
template <class T>
using TProprio = std::unique_ptr<T, void (*)(T*)>;
template <class T, class... A>
TProprio<T> proprio(A&&... args) {
    return TProprio<T>(ui::New<T>(nullptr, std::forward<A>(args)...), [](T* c) { ui::Free(c); });
}

}  // namespace

int AdicionarEnderecoPessoa(int Pessoa, db::TIBDatabase* BancoDados) {
    TProprio<TDMEndereco> m = proprio<TDMEndereco>(BancoDados, true);
    m->SetPessoa(0);
    m->Novo();
    int id = 0;
    {
        TProprio<TdlgEndereco> d = proprio<TdlgEndereco>();
        d->SetDMEndereco(m.get());
        if (d->ShowModal() == ui::mrOk) id = d->GetIDEndereco();
    }
    if (m->EmEdicao()) m->Desistir(false);
    if (id <= 0) return 0;
    // The new address becomes one of the person's, so that the next
    // documents of the person may use it too.
    NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM)\n"
                 "select :PESSOA, :ENDERECO, coalesce(max(ORDEM), 0) + 1 from PESSOA_ENDERECO\n"
                 "where PESSOA_CODIGO = :PESSOA");
        q.ParamByName("PESSOA")->SetAsInteger(Pessoa);
        q.ParamByName("ENDERECO")->SetAsInteger(id);
        q.ExecQuery();
    });
    return id;
}

void TDMVendas::AdicionarEndereco() {
    if (!CabecalhoEmEdicao()) return;
    if (Cab("CLIENTE").IsNull()) throw rtl::Exception("Informe o cliente");
    if (const int id = AdicionarEnderecoPessoa(Cab("CLIENTE").AsInteger(), FBancoDados)) Cab("ENDERECO").SetAsInteger(id);
}

void TDMVendas::EditarDescricaoAlternativa() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty() || Item("PRODUTO").IsNull()) return;
    if (!FConfig.AlterarDescricaoItem) return;
    db::TDataSource ds;
    ds.SetDataSet(&TabelaDetalhe);
    proprio<TFormEditarTexto>()->Editar(&ds, "DESCRICAO_ALTERNATIVA");
}

std::string TDMVendas::ImagemProduto() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty() || Item("PRODUTO").IsNull()) return {};
    std::string imagem;
    ExecutarConsulta("select first 1 IM.IMAGEM from FOTO_PRODUTO FP join IMAGEM IM on IM.ID = FP.IMAGEM_ID\n"
                     "where FP.PRODUTO = :PRODUTO order by FP.ITEM",
                     [&](db::TIBSQL& q) { q.ParamByName("PRODUTO")->SetAsString(Item("PRODUTO").AsString()); },
                     [&](db::TIBSQL& q) { imagem = q.Fields(0)->AsString(); });
    return imagem;
}

void TDMVendas::MostrarFotoProduto() {
    TProprio<TFormFotoProd> f = proprio<TFormFotoProd>();
    f->CarregarJPEG(ImagemProduto());
    f->ShowModal();
}

}  // namespace quarv
