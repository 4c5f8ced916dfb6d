// The look-ups of a sale's payment rows: the payment method, account,
// responsible and cost centre of a cash row; the payment method, payee and
// cost centre of an instalment. Each search window is the register's own;
// the chosen key goes into the row and the row's rules do the rest. A name
// typed into a row's name column reaches the register's search as text to
// search for (bound by the search, never part of a statement).
#include "business/finance/ContasDados.h"

#include <initializer_list>
#include "business/finance/FormaPagamentoDados.h"
#include "business/sales/VendasDados.h"

#include "business/products/ProdutosDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/CentroCustoDados.h"
#include "registers/DadosClientes.h"
#include "registers/EnderecoDados.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/PrazosDados.h"
#include "registers/TransportadoresDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/ContatosDados.h"
#include "registers/GrupoDados.h"

namespace quarv {

// The responsible of a cash row, the payee of an instalment and the executor of an item are all
// rows of PESSOAS, so one query names them all.
const char* const kNomePessoaPagamento = "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO";

using db::TDataSetState;

namespace {

// Queries for nomeDoCodigo(): each must take a single :CODIGO and give the name in its first
// column.
const char* kNomeForma = "select DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO";
const char* kNomeCentroCusto = "select DESCRICAO from CENTRO_CUSTO where CODIGO = :CODIGO";

}  // namespace

// Cash rows and instalments keep separate modules, 1 and 2 being their filter, so one search does
// not disturb the other. The reference to the pointer lets ModuloPesquisa() fill the right member.
// Whether the module is new has to be read before that call, and the filters are set just that
// once, so a later search does not reset them.
TDMFormaPagamento& TDMVendas::pesqFormas(bool aVista) {
    TDMFormaPagamento*& m = aVista ? FPesqFormasAVista : FPesqFormasAPrazo;
    const bool nova = !m;
    ModuloPesquisa(m, FBancoDados);
    if (nova) {
        m->SetFiltroTipo(aVista ? 1 : 2);
        m->SetMostrarInativos(false);
    }
    return *m;
}

// The account types depend on the payment method of the row, so they are set on every call, while
// hiding the balances is done once, when the module is created.
TDMContas& TDMVendas::pesqContas(int formaPagamento) {
    const bool nova = !FPesqContas;
    TDMContas& m = ModuloPesquisa(FPesqContas, FBancoDados);
    if (nova) m.SetMostrarSaldos(false);
    m.SetTiposConta(TiposContaFormaPagamento(formaPagamento));
    return m;
}

TDMFuncionarios& TDMVendas::pesqFuncionarios() {
    const bool nova = !FPesqFuncionarios;
    TDMFuncionarios& m = ModuloPesquisa(FPesqFuncionarios, FBancoDados);
    if (nova) m.SetMostrarInativos(false);
    return m;
}

// Kept apart from pesqFuncionarios(): the sellers-only filter on a common module would also narrow
// the search for a responsible, an executor or a biller.
TDMFuncionarios& TDMVendas::pesqVendedores() {
    const bool nova = !FPesqVendedores;
    TDMFuncionarios& m = ModuloPesquisa(FPesqVendedores, FBancoDados);
    if (nova) {
        m.SetMostrarInativos(false);
        m.SetSomenteVendedores(true);
    }
    return m;
}

TDMCentroCusto& TDMVendas::pesqCentrosCusto() { return ModuloPesquisa(FPesqCentrosCusto, FBancoDados); }
TDMContatos& TDMVendas::pesqPessoas() { return ModuloPesquisa(FPesqPessoas, FBancoDados); }

// Each pointer goes back to null, which is what the accessors test: the next search creates its
// module again and sets its filters anew. A search module added to the class belongs here and in
// atualizarBancoPesquisas().
void TDMVendas::liberarPesquisas() {
    ui::FreeAndNil(FPesqFormasAVista);
    ui::FreeAndNil(FPesqFormasAPrazo);
    ui::FreeAndNil(FPesqContas);
    ui::FreeAndNil(FPesqFuncionarios);
    ui::FreeAndNil(FPesqVendedores);
    ui::FreeAndNil(FPesqCentrosCusto);
    ui::FreeAndNil(FPesqPessoas);
    ui::FreeAndNil(FPesqProdutos);
    ui::FreeAndNil(FPesqClientes);
    ui::FreeAndNil(FPesqPrecos);
    ui::FreeAndNil(FPesqPrazos);
    ui::FreeAndNil(FPesqTransportadores);
    ui::FreeAndNil(FPesqEnderecos);
    ui::FreeAndNil(FPesqPacotes);
    ui::FreeAndNil(FPesqEquipes);
}

// Hands the current database to the modules that already exist. Those still null are skipped,
// since they receive FBancoDados when they are created.
void TDMVendas::atualizarBancoPesquisas() {
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FPesqFormasAVista, FPesqFormasAPrazo, FPesqContas,
                                                             FPesqFuncionarios, FPesqVendedores, FPesqCentrosCusto, FPesqPessoas,
                                                             FPesqProdutos, FPesqClientes, FPesqPrecos, FPesqPrazos,
                                                             FPesqTransportadores, FPesqEnderecos, FPesqPacotes, FPesqEquipes})
        if (m) m->SetBancoDados(FBancoDados);
}

std::string TDMVendas::TiposContaFormaPagamento(int formaPagamento) {
    // The qualification is needed: inside the class the bare name finds this member, which takes
    // one argument, and not the function of the namespace.
    return quarv::TiposContaFormaPagamento(formaPagamento, FBancoDados);
}

// An open header is not enough for a payment search; the payments themselves must be editable too.
bool TDMVendas::podePesquisarPagamento() const { return CabecalhoEmEdicao() && FPagamentosEditaveis; }

// Makes the row ready to receive a value. A row already being edited or inserted is left alone, so
// what was typed in it stays; an empty dataset gets a new row.
void TDMVendas::editarLinha(db::TDataSet& d) {
    if (db::InEditModes(d.State())) return;
    if (d.IsEmpty()) d.Append();
    else d.Edit();
}

// Gives null both for a null code, where no query is run, and for a code that is not in the table.
// A caller that must tell the two apart checks the field itself.
rtl::Variant TDMVendas::nomeDoCodigo(const char* sql, const db::TField& codigo) {
    rtl::Variant nome;
    if (codigo.IsNull()) return nome;
    ExecutarConsulta(sql, [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->AssignField(codigo); },
                     [&](db::TIBSQL& q) { nome = q.Fields(0)->AsVariant(); });
    return nome;
}

// Turns a name typed into a row into the code of the record it finds. A different code goes into
// the code field, whose own rules then write the name. In the other cases, such as blank text,
// nothing found or the same record found again, the name is put back from the code the row holds.
// With code 3 in the row and record 3 chosen for a partial name, the code does not change, so the
// full name has to be written here.
void TDMVendas::nomeDigitado(db::TField& nome, db::TField& codigo, TDMCadastro& modulo, const char* colunaCodigo,
                             const char* colunaNome, const char* sqlNome) {
    const std::string texto = rtl::Trim(nome.AsString());
    try {
        if (!texto.empty() && modulo.Localizar(colunaNome, texto, 2, true) && ModuloTemRegistro(&modulo)) {
            const rtl::Variant v = modulo.TabelaPrincipal.FieldByName(colunaCodigo)->AsVariant();
            if (codigo.AsVariant() != v) {
                codigo.SetAsVariant(v);   // its rules write the name
                return;
            }
        }
    } catch (...) {
        // A refused code or a failed search must not leave the typed text beside a code it does
        // not belong to. The name is restored first, then the error goes on to the caller.
        Atribuir(nome, nomeDoCodigo(sqlNome, codigo));
        throw;
    }
    Atribuir(nome, nomeDoCodigo(sqlNome, codigo));
}

// Runs before the code is accepted, so the exception for an unknown cost centre keeps it out of
// the row. A blank code is allowed and clears the description with it.
void TDMVendas::validarCentroCusto(db::TField& f, db::TField& descricao) {
    if (rtl::Trim(f.AsString()).empty()) {
        // Text made of spaces is not null, so it is turned into a real null; a field already null
        // is not written again.
        if (!f.IsNull()) Atribuir(f, rtl::Variant());
        Atribuir(descricao, rtl::Variant());
        return;
    }
    const rtl::Variant nome = nomeDoCodigo(kNomeCentroCusto, f);
    if (nome.IsNull()) throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {f.DisplayLabel(), f.AsString()}));
    Atribuir(descricao, nome);
}

void TDMVendas::ligarPesquisasPagamento() {
    // Cash rows.
    AVista("DESCRICAO_FORMA").OnChange = [this](db::TField& f) {
        nomeDigitado(f, AVista("FORMA_PAGAMENTO"), pesqFormas(true), "CODIGO", "DESCRICAO", kNomeForma);
    };
    // Same scheme as nomeDigitado(), but the account search takes the typed number and returns a
    // code through its argument. The code starts at -1 and is used only when positive, so blank
    // text, a search without a choice and an unchanged account all fall to the last line, which
    // writes back the number of the account in the row.
    AVista("NUMERO_CONTA").OnChange = [this](db::TField& f) {
        int codigo = -1;
        std::string numero = rtl::Trim(f.AsString());
        // The payment method of the row limits the accounts offered, so it is read at the moment
        // of the search.
        if (!numero.empty()) pesqContas(AVista("FORMA_PAGAMENTO").AsInteger()).SelecionarConta(codigo, numero);
        if (codigo > 0 && AVista("CONTA").AsInteger() != codigo) {
            try {
                AVista("CONTA").SetAsInteger(codigo);   // its rules write the number
                return;
            } catch (...) {
                // The account's rules may refuse the new code; the number shown then returns to
                // that of the account in the row.
                Atribuir(f, nomeDoCodigo("select NUMERO from CONTAS where CODIGO = :CODIGO", AVista("CONTA")));
                throw;
            }
        }
        Atribuir(f, nomeDoCodigo("select NUMERO from CONTAS where CODIGO = :CODIGO", AVista("CONTA")));
    };
    AVista("RESPONSAVEL").OnChange = [this](db::TField& f) {
        const rtl::Variant nome = nomeDoCodigo(kNomePessoaPagamento, f);
        // A null code clears the name. A code without a person leaves the name as it was, and no
        // error is raised here.
        if (!nome.IsNull() || f.IsNull()) Atribuir(AVista("NOME_RESPONSAVEL"), nome);
    };
    AVista("NOME_RESPONSAVEL").OnChange = [this](db::TField& f) {
        nomeDigitado(f, AVista("RESPONSAVEL"), pesqFuncionarios(), "CODIGO", "NOME_RAZAOSOCIAL", kNomePessoaPagamento);
    };
    // The code is checked in OnValidate, where an exception refuses the value; the description
    // uses OnChange, since its text is a search and not a value to keep.
    AVista("CENTRO_CUSTO").OnValidate = [this](db::TField& f) { validarCentroCusto(f, AVista("DESCRICAO_CCUSTO")); };
    AVista("DESCRICAO_CCUSTO").OnChange = [this](db::TField& f) {
        nomeDigitado(f, AVista("CENTRO_CUSTO"), pesqCentrosCusto(), "CODIGO", "DESCRICAO", kNomeCentroCusto);
    };
    // The classification of both kinds of row: a revenue gives its group, a
    // group its cost centre (when they have one).
    for (db::TIBDataSet* ds : {&TBPCVenda, &dstAVista}) LigarClassificacao(*ds, "RECEITA", FBancoDados);
    // Instalments.
    Parc("DESCRICAO_FORMA").OnChange = [this](db::TField& f) {
        nomeDigitado(f, Parc("FORMA_PAGAMENTO"), pesqFormas(false), "CODIGO", "DESCRICAO", kNomeForma);
    };
    Parc("NOME_DESTINATARIO").OnChange = [this](db::TField& f) {
        nomeDigitado(f, Parc("PESSOA"), pesqPessoas(), "CODIGO", "NOME_RAZAOSOCIAL", kNomePessoaPagamento);
    };
    Parc("CENTRO_CUSTO").OnValidate = [this](db::TField& f) { validarCentroCusto(f, Parc("DESCRICAO_CCUSTO")); };
    Parc("DESCRICAO_CCUSTO").OnChange = [this](db::TField& f) {
        nomeDigitado(f, Parc("CENTRO_CUSTO"), pesqCentrosCusto(), "CODIGO", "DESCRICAO", kNomeCentroCusto);
    };
}

// Common path of the payment searches. Editability is tested before the window opens, and the row
// enters edit only after a record was chosen, so a cancelled search neither changes a row nor
// appends one. Writing the code sets off the field's rules, which do the rest.
void TDMVendas::pesquisarPara(TDMCadastro& modulo, db::TDataSet& linha, db::TField& campo) {
    if (!podePesquisarPagamento() || !linha.Active()) return;
    if (!modulo.Pesquisar() || !ModuloTemRegistro(&modulo)) return;
    editarLinha(linha);
    campo.SetAsVariant(modulo.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMVendas::PesquisarFormaPagamentoAVista() {
    pesquisarPara(pesqFormas(true), dstAVista, AVista("FORMA_PAGAMENTO"));
}
void TDMVendas::PesquisarFormaPagamentoParcela() {
    pesquisarPara(pesqFormas(false), TBPCVenda, Parc("FORMA_PAGAMENTO"));
}
void TDMVendas::SelecionarResponsavel() { pesquisarPara(pesqFuncionarios(), dstAVista, AVista("RESPONSAVEL")); }
void TDMVendas::PesquisarCentroCustoAVista() { pesquisarPara(pesqCentrosCusto(), dstAVista, AVista("CENTRO_CUSTO")); }
void TDMVendas::PesquisarCentroCustoParcela() { pesquisarPara(pesqCentrosCusto(), TBPCVenda, Parc("CENTRO_CUSTO")); }
void TDMVendas::PesquisarDestinatarioParcela() { pesquisarPara(pesqPessoas(), TBPCVenda, Parc("PESSOA")); }

// The account search returns a code instead of standing on a record, so it cannot go through
// pesquisarPara(), but the order is the same: test, choose, then edit the row. Both a false return
// and a code of zero or less leave the row untouched.
void TDMVendas::PesquisarContaAVista() {
    if (!podePesquisarPagamento() || !dstAVista.Active()) return;
    int codigo = -1;
    std::string numero;
    if (!pesqContas(AVista("FORMA_PAGAMENTO").AsInteger()).SelecionarConta(codigo, numero) || codigo <= 0) return;
    editarLinha(dstAVista);
    AVista("CONTA").SetAsInteger(codigo);
}

// ---- The header's searches ----

void TDMVendas::pesquisarCabecalho(TDMCadastro& modulo, db::TDataSet& linha, db::TField& campo, const char* chave) {
    if (!CabecalhoEmEdicao() || !linha.Active()) return;
    if (!modulo.Pesquisar() || !ModuloTemRegistro(&modulo)) return;
    // The header is already in edit by the first test; a row of another dataset, such as the
    // referrer's, still has to be opened or appended.
    if (&linha != &TabelaPrincipal) editarLinha(linha);
    campo.SetAsVariant(modulo.TabelaPrincipal.FieldByName(chave)->AsVariant());
}

// Inactive and blocked clients are hidden when the module is created; later calls return the same
// module with its filters as they stand.
TDMClientes& TDMVendas::PesquisaClientes() {
    const bool nova = !FPesqClientes;
    TDMClientes& m = ModuloPesquisa(FPesqClientes, FBancoDados);
    if (nova) {
        m.SetOcultarInativos(true);
        m.SetOcultarBloqueados(true);
    }
    return m;
}

void TDMVendas::PesquisarCliente() { pesquisarCabecalho(PesquisaClientes(), TabelaPrincipal, Cab("CLIENTE")); }

// Passes the balance right on to the people registers already created; a null pointer is skipped,
// so a register created afterwards is not covered by this call.
void TDMVendas::AplicarRestricoesVenda() {
    for (TDMPessoas* m : std::initializer_list<TDMPessoas*>{FPesqClientes, FPesqVendedores, FPesqFuncionarios, FPesqPessoas})
        if (m) m->AplicarDireitoSaldo();
}

void TDMVendas::PesquisarVendedor() { pesquisarCabecalho(pesqVendedores(), TabelaPrincipal, Cab("FUNCIONARIO")); }
void TDMVendas::PesquisarFaturador() {
    pesquisarCabecalho(pesqFuncionarios(), TabelaPrincipal, Cab("PV_FATURADOPOR"));
}
// ---- The executor and the team of an item ---------------------------------------

namespace {
const char* const kNomeEquipe = "select NOME_EQUIPE from EQUIPES_FUNCIONARIOS where CODIGO = :CODIGO";
}  // namespace

void TDMVendas::ligarExecutorEquipe() {
    // A code typed: an employee who exists and is active, its name with it.
    Item("FUNCIONARIO").OnValidate = [this](db::TField& f) {
        if (rtl::Trim(f.AsString()).empty()) {
            Atribuir(Item("NOME_EXECUTOR"), rtl::Variant());
            return;
        }
        std::string nome;
        int situacao = -1;
        // The join starts from FUNCIONARIOS, so the code of a person who is not an employee finds
        // no row and is refused as well.
        ExecutarConsulta("select PE.NOME_RAZAOSOCIAL, coalesce(PE.SITUACAO, 0) from FUNCIONARIOS FU\n"
                         "join PESSOAS PE on PE.CODIGO = FU.CODIGO where FU.CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                         [&](db::TIBSQL& q) {
                             nome = q.Fields(0)->AsString();
                             situacao = q.Fields(1)->AsInteger();
                         });
        if (situacao < 0) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {f.DisplayLabel(), f.AsString()}));
        if (situacao == 1) throw rtl::Exception(rtl::Format("Funcionário %s está inativado", {f.AsString()}));
        Atribuir(Item("NOME_EXECUTOR"), nome);
    };
    // A name typed: the active employees searched on it; nothing chosen puts
    // the executor's name back.
    Item("NOME_EXECUTOR").OnChange = [this](db::TField& f) {
        nomeDigitado(f, Item("FUNCIONARIO"), pesqFuncionarios(), "CODIGO", "NOME_RAZAOSOCIAL", kNomePessoaPagamento);
    };
    // A blank code clears the team's name; an unknown one is refused before the name is touched.
    Item("EQUIPE_FUNCIONARIOS").OnValidate = [this](db::TField& f) {
        if (rtl::Trim(f.AsString()).empty()) {
            Atribuir(Item("NOME_EQUIPE"), rtl::Variant());
            return;
        }
        const rtl::Variant nome = nomeDoCodigo(kNomeEquipe, f);
        if (nome.IsNull()) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {f.DisplayLabel(), f.AsString()}));
        Atribuir(Item("NOME_EQUIPE"), nome);
    };
    Item("NOME_EQUIPE").OnChange = [this](db::TField& f) {
        nomeDigitado(f, Item("EQUIPE_FUNCIONARIOS"), pesqEquipes(), "CODIGO", "NOME_EQUIPE", kNomeEquipe);
    };
    // The executor's rate typed goes into the executor's commission row of
    // the item, where commissions go by executor.
    Item("COMISSAO_EXECUTOR").OnChange = [this](db::TField& f) {
        if (FConfig.TipoComissaoServicos != 1 || Item("FUNCIONARIO").AsInteger() <= 0 ||
            !ExecutorNoItem(Item("FUNCIONARIO").AsInteger()))
            return;
        db::TField& comissao = *dstItensVendaComissao.FieldByName("COMISSAO");
        // An equal rate ends here, which spares the row an edit and a post that would change
        // nothing.
        if (comissao.AsFloat() == f.AsFloat()) return;
        dstItensVendaComissao.Edit();
        comissao.SetAsFloat(f.AsFloat());
        dstItensVendaComissao.Post();
    };
}

TDMEquipesFuncionarios& TDMVendas::pesqEquipes() { return ModuloPesquisa(FPesqEquipes, FBancoDados); }

// An executor belongs to an existing item, so an empty item table ends the search instead of
// appending a row as editarLinha() would. A read-only field also stops it before the window opens.
void TDMVendas::PesquisarExecutor() {
    if (!CabecalhoEmEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty() || Item("FUNCIONARIO").ReadOnly)
        return;
    TDMFuncionarios& m = pesqFuncionarios();
    if (!m.Pesquisar() || !ModuloTemRegistro(&m)) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    // The code goes first: if its validation throws, the name below is not written.
    Item("FUNCIONARIO").SetAsInteger(m.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    Atribuir(Item("NOME_EXECUTOR"), m.TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString());
}
void TDMVendas::PesquisarPreco() {
    pesquisarCabecalho(ModuloPesquisa(FPesqPrecos, FBancoDados), TabelaPrincipal, Cab("PRECO"));
}
void TDMVendas::PesquisarPrazo() {
    pesquisarCabecalho(ModuloPesquisa(FPesqPrazos, FBancoDados), TabelaPrincipal, Cab("PRAZO"));
}
void TDMVendas::PesquisarTransportador() {
    // The filter is set on creation alone, so the test for null has to come before
    // ModuloPesquisa() fills the pointer.
    const bool nova = !FPesqTransportadores;
    TDMTransportadores& m = ModuloPesquisa(FPesqTransportadores, FBancoDados);
    if (nova) m.SetMostrarInativos(false);
    pesquisarCabecalho(m, TabelaPrincipal, Cab("TRANSPORTADOR"));
}
void TDMVendas::PesquisarIndicador() {
    // pesquisarCabecalho() tests the dataset too, but its field argument is looked up before the
    // call, so a closed dataset has to be caught here.
    if (!dstIndicacao.Active()) return;
    pesquisarCabecalho(pesqPessoas(), dstIndicacao, *dstIndicacao.FieldByName("PESSOA"));
}
void TDMVendas::PesquisarEndereco() {
    // Addresses are searched within one client, so a missing client is reported at once, even when
    // the header is not in edit.
    if (Cab("CLIENTE").IsNull()) throw rtl::Exception("Informe o cliente");
    TDMEndereco& m = ModuloPesquisa(FPesqEnderecos, FBancoDados);
    // The module is reused and the client may have changed since the last search, so the person is
    // set each time. The key of an address is ID, not CODIGO.
    m.SetPessoa(Cab("CLIENTE").AsInteger());
    pesquisarCabecalho(m, TabelaPrincipal, Cab("ENDERECO"), "ID");
}

}  // namespace quarv
