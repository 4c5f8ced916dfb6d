/*
 * Lists clients read-only and opens the details of the current one; below the class stand free
 * routines that need no TDMClientes. Scrolling TabelaPrincipal leads to AbrirDadosCliente, which
 * opens dstClientes for the code, whose AfterScroll in turn opens TBAutorizados. Both detail
 * datasets run on TRLocal. The free routines read late charges, change the situation of clients in
 * bulk, join the tax numbers of authorised persons and read a setting tied to a sale's client.
 * They take the database as a parameter, and the bulk change is the one that writes.
 */
#include "registers/DadosClientes.h"

#include <algorithm>

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/ClassesClienteDados.h"

namespace quarv {

using db::TFieldType;

TDMClientes::TDMClientes(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMPessoas(AOwner, BancoDados, ModoInterno) {
    SetName("DMClientes");
    AdicionarCamposPessoa(TabelaPrincipal, {"CODIGO", "DATA_CADASTRO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL",
                                            "APELIDO_FANTASIA", "CPF_CNPJ", "RG_IE", "IM", "SUFRAMA", "ENDERECO",
                                            "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE",
                                            "NOME_CIDADE", "UF", "TELEFONE", "FAX", "CELULAR", "EMAIL", "OBSERVACOES",
                                            "SALDO", "ESTADO_CIVIL", "DATA_NASCIMENTO", "LOCAL_NASCIMENTO",
                                            "UF_NASCIMENTO", "FILIACAO"});
    TabelaPrincipal.FieldByName("CODIGO")->SetDisplayLabel("Cliente");
    TabelaPrincipal.FieldByName("CEP")->EditMask = "99.999-999;0;_";
    AdicionarCampo(TabelaPrincipal, "NACIONALIDADE", TFieldType::ftString, 20, "Nacionalidade")->Origin =
        "PN.NACIONALIDADE";
    AdicionarCampo(TabelaPrincipal, "SITUACAO", TFieldType::ftFixedChar, 1, "Situação")->Origin = "CL.SITUACAO";
    AdicionarCampo(TabelaPrincipal, "MOTIVO", TFieldType::ftString, 40, "Motivo")->Origin = "CL.MOTIVO";
    db::TField* f = AdicionarCampo(TabelaPrincipal, "CLASSE", TFieldType::ftInteger, 0, "Classe");
    f->Origin = "CL.CLASSE";
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "DESCCLASSE", TFieldType::ftString, 40, "Descrição da classe")->Origin =
        "CC.DESCRICAO";
    f = AdicionarCampo(TabelaPrincipal, "LIMITE", TFieldType::ftBCD, 4, "Limite");
    f->Origin = "CL.LIMITE";
    f->DisplayFormat = ",0.00";
    AdicionarCampo(TabelaPrincipal, "REGIAO", TFieldType::ftString, 30, "Região")->Origin = "CL.REGIAO";
    f = AdicionarCampo(TabelaPrincipal, "PADFUNCIONARIO", TFieldType::ftInteger, 0, "Vendedor");
    f->Origin = "CL.PADFUNCIONARIO";
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "NOMEFUNC", TFieldType::ftString, 120, "Nome do vendedor")->Origin =
        "VP.NOME_RAZAOSOCIAL";
    AdicionarCampo(TabelaPrincipal, "PADPRAZO", TFieldType::ftInteger, 0, "Prazo")->Origin = "CL.PADPRAZO";
    AdicionarCampo(TabelaPrincipal, "DESCPRAZO", TFieldType::ftString, 40, "Descrição do prazo")->Origin =
        "PZ.DESCRICAO";
    AdicionarCampo(TabelaPrincipal, "PADPRECO", TFieldType::ftInteger, 0, "Preço")->Origin = "CL.PADPRECO";
    AdicionarCampo(TabelaPrincipal, "DESCPRECO", TFieldType::ftString, 40, "Descrição do preço")->Origin =
        "PC.DESCRICAO";
    AdicionarCampo(TabelaPrincipal, "NCONTAREC", TFieldType::ftFixedChar, 1, "Não controlar contas a receber")
        ->Origin = "CL.NCONTAREC";
    AdicionarCampo(TabelaPrincipal, "PRODUTOR_RURAL", TFieldType::ftInteger, 0, "Produtor rural")->Origin =
        "CL.PRODUTOR_RURAL";
    TabelaPrincipal.GeneratorField = {};
    TabelaPrincipal.ReadOnly = true;

    // The client row of the current person with its descriptions.
    dstClientes.Name = "dstClientes";
    dstClientes.SetTransaction(&TRLocal);
    dstClientes.SetCachedUpdates(true);
    dstClientes.SelectSQL().SetText(
        "select CL.*, CC.DESCRICAO DESCCLASSE, VP.NOME_RAZAOSOCIAL NOMEFUNC, PZ.DESCRICAO DESCPRAZO, "
        "PC.DESCRICAO DESCPRECO\nfrom CLIENTES CL\nleft join CLASSESCLI CC on (CC.CODIGO = CL.CLASSE)\n"
        "left join PESSOAS VP on (VP.CODIGO = CL.PADFUNCIONARIO)\nleft join PRAZOS PZ on (PZ.CODIGO = CL.PADPRAZO)\n"
        "left join PRECOS PC on (PC.CODIGO = CL.PADPRECO)\nwhere CL.CODIGO = :CODIGO");
    dstClientes.ReadOnly = true;
    // Opening dstClientes lands on its row and fires this, which brings TBAutorizados to the same
    // client.
    dstClientes.AfterScroll = [this](db::TDataSet& d) {
        if (!d.IsEmpty()) AbrirAutorizados(d.FieldByName("CODIGO")->AsInteger());
    };
    TBAutorizados.Name = "TBAutorizados";
    TBAutorizados.SetTransaction(&TRLocal);
    TBAutorizados.SetCachedUpdates(true);
    TBAutorizados.SelectSQL().SetText(
        "select AU.CLIENTE, AU.NUMORDEM, AU.NOME from AUTORIZADOS AU where AU.CLIENTE = :CLIENTE");
    TBAutorizados.ReadOnly = true;
}

// The where on CL.CODIGO turns the left join into a filter for clients and gives the optional
// conditions a clause to extend. Seller names pass through FUNCIONARIOS, so a PADFUNCIONARIO
// without a row there shows no name. The text is built anew on each call, so a change to the two
// hide flags takes effect when it is next asked for.
std::string TDMClientes::GetSQLPrincipal() {
    std::string sql =
        "select PE.CODIGO\n, PE.DATA_CADASTRO\n, PE.TIPO_PESSOA\n, PE.NOME_RAZAOSOCIAL\n, PE.APELIDO_FANTASIA\n"
        ", PE.CPF_CNPJ\n, PE.RG_IE\n, PE.IM\n, PE.SUFRAMA\n, PE.ENDERECO\n, EN.LOGRADOURO\n, EN.NUMERO\n"
        ", EN.COMPLEMENTO\n, EN.BAIRRO\n, EN.CEP\n, EN.CIDADE\n, CI.CIDADE NOME_CIDADE\n, CI.UF\n, PE.TELEFONE\n"
        ", PE.FAX\n, PE.CELULAR\n, PE.EMAIL\n, PE.OBSERVACOES\n, PE.SALDO\n, PE.ESTADO_CIVIL\n, PE.DATA_NASCIMENTO\n"
        ", PE.LOCAL_NASCIMENTO\n, PE.UF_NASCIMENTO\n, PE.FILIACAO\n, PN.NACIONALIDADE\n, CL.SITUACAO\n, CL.MOTIVO\n"
        ", CL.CLASSE\n, CC.DESCRICAO DESCCLASSE\n, CL.LIMITE\n, CL.REGIAO\n, CL.PADFUNCIONARIO\n"
        ", VP.NOME_RAZAOSOCIAL NOMEFUNC\n, CL.PADPRAZO\n, PZ.DESCRICAO DESCPRAZO\n, CL.PADPRECO\n"
        ", PC.DESCRICAO DESCPRECO\n, CL.NCONTAREC\n, CL.PRODUTOR_RURAL\n"
        "from PESSOAS PE\nleft join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
        "left join CLASSESCLI CC on (CC.CODIGO = CL.CLASSE)\n"
        "left join FUNCIONARIOS FU on (FU.CODIGO = CL.PADFUNCIONARIO)\n"
        "left join PESSOAS VP on (VP.CODIGO = FU.CODIGO)\nleft join PRAZOS PZ on (PZ.CODIGO = CL.PADPRAZO)\n"
        "left join PRECOS PC on (PC.CODIGO = CL.PADPRECO)\nleft join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\nleft join PAISES PN on (PN.CODIGO = PE.PAIS_NASCIMENTO)\n"
        "where CL.CODIGO is not null";
    if (FOcultarInativos) AdicionarCondicao(sql, ccAnd, "(CL.SITUACAO <> 'I')");
    if (FOcultarBloqueados) AdicionarCondicao(sql, ccAnd, "(CL.SITUACAO <> 'N')");
    // A seller who may not see the others' clients sees those whose default
    // seller is the seller.
    if (const std::string c = CondicaoClientesVisiveis(); !c.empty()) AdicionarCondicao(sql, ccAnd, c);
    return sql;
}

void TDMClientes::DataModuleCreate() {
    TDMPessoas::DataModuleCreate();
    FUsuario = Usuario.Codigo;
    FLogin = Usuario.Matricula;
    FOcultarInativos = false;
    FOcultarBloqueados = false;
    FAbrirDetalhesAoRolar = !FModoInterno;
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("I")), ui::clSilver, "Inativo");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("N")), ui::clRed, "Negativado");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("R")), ui::clOlive, "Restrições");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("V")), ui::clGreen, "VIP");
    AplicarDireitoSaldo();
}

void TDMClientes::AoAlterarBancoDados() {
    TDMPessoas::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstClientes, &TBAutorizados}) {
        // The datasets are closed before they move to the new database and are not reopened here.
        // Outside internal mode the next scroll does it, because AbrirDadosCliente does not take a
        // closed dstClientes as current.
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
}

void TDMClientes::GetDataSets(TADataSets& DataSets) {
    DataSets = {&dstEnderecos, &TabelaPrincipal, &dstClientes, &TBAutorizados};
}

void TDMClientes::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterScroll(DataSet);
    // Internal mode saves the extra queries per scroll. AbrirDadosCliente has no such test, so it
    // can still be called directly.
    if (!FGravando && !FModoInterno) AbrirDadosCliente();
}

void TDMClientes::AbrirDadosCliente() {
    if (!TabelaPrincipal.Active()) return;
    const int codigo = TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    // Coming back to the code already loaded keeps the open row and saves a query. To reread the
    // same client, close dstClientes first.
    if (dstClientes.Active() && dstClientes.ParamByName("CODIGO")->AsInteger() == codigo) return;
    abrirPara(dstClientes, codigo);
}

void TDMClientes::AbrirAutorizados(int Cliente) {
    if (FGravando) return;
    TBAutorizados.Close();
    TBAutorizados.ParamByName("CLIENTE")->SetAsInteger(Cliente);
    TBAutorizados.Open();
}

// ---- Routines ------------------------------------------------------------------

void EncargosAtrasoCliente(int Cliente, rtl::Currency Valor, double& TaxaJuros, rtl::Currency& TaxaMulta,
                           int& Carencia, db::TIBDatabase* BancoDados) {
    // The results start at zero, so a client that does not exist or has no class ends with no
    // penalty, no interest and no grace.
    TaxaJuros = 0;
    TaxaMulta = rtl::Currency();
    Carencia = 0;
    int classe = 0, tipoMulta = 0, tipoJuros = 0;
    double multa = 0, juros = 0;
    bool tem = false;
    ConsultarLinhas(
        "select CC.CODIGO, CC.TAXAJUROS, CC.TIPO_MULTA, CC.MULTA_ATRASO, CC.TIPO_JUROS, CC.CARENCIA\n"
        "from CLIENTES CL\ninner join CLASSESCLI CC on (CL.CLASSE = CC.CODIGO)\nwhere CL.CODIGO = :CLIENTE",
        [&](db::TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(Cliente); },
        [&](db::TIBSQL& q) {
            tem = true;
            classe = q.Fields(0)->AsInteger();
            juros = q.Fields(1)->AsFloat();
            tipoMulta = q.Fields(2)->AsInteger();
            multa = q.Fields(3)->AsFloat();
            tipoJuros = q.Fields(4)->AsInteger();
            Carencia = q.Fields(5)->AsInteger();
        },
        BancoDados);
    if (!tem) return;
    // Both types at zero mean flat rates from the class. With MULTA_ATRASO 2 and TAXAJUROS 1.5 the
    // result is 2 and 1.5 whatever Valor is, and the class module is not needed.
    if (tipoMulta == 0 && tipoJuros == 0) {
        TaxaMulta = rtl::Currency::FromDouble(multa);
        TaxaJuros = juros;
        return;
    }
    TDMClassesCliente& classes = DMClassesCliente();
    // The module stays on this database afterwards. A null BancoDados leaves it on the one it has.
    if (BancoDados && classes.FBancoDados != BancoDados) classes.SetBancoDados(BancoDados);
    // A class the module cannot find raises an error, so the caller does not go on with zero
    // charges.
    if (!classes.Localizar("CODIGO", std::to_string(classe)) || classes.TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado",
                                         {classes.TabelaPrincipal.FieldByName("CODIGO")->DisplayLabel(),
                                          std::to_string(classe)}));
    // Penalty and interest are chosen apart. With tipoMulta 0, a MULTA_ATRASO of 2 and tipoJuros
    // 1, the penalty is a flat 2 while the interest is what PercentualFaixa finds for Valor in
    // dstJuros. Penalty bands come from TabelaDetalhe.
    TaxaMulta = tipoMulta == 0 ? rtl::Currency::FromDouble(multa)
                               : rtl::Currency::FromDouble(classes.PercentualFaixa(classes.TabelaDetalhe, "VALOR_MULTA",
                                                                                   Valor));
    TaxaJuros = tipoJuros == 0 ? juros : classes.PercentualFaixa(classes.dstJuros, "VALOR_JUROS", Valor);
}

// Sets Situacao on clients whose last sale is more than Dias days old and adds Motivo to the
// reason already stored. An empty selection and a refused confirmation both end in an exception,
// before any update has run.
void AtualizarSituacaoClientes(char Situacao, const std::string& Motivo, int Dias, bool IncluirInativos,
                               bool IncluirNegativados, db::TIBDatabase* BancoDados) {
    auto tr = NovaTransacao(BancoDados);
    db::TIBDatabase* bd = tr->DefaultDatabase();
    // Client, person and log changes share this one transaction. An exception on the way leaves
    // before Commit, so no part of the batch is committed alone.
    db::TTransactionGuard guarda(*tr);
    {
        struct TLinha {
            int Cliente;
            std::string Motivo;
        };
        // The rows are read in full before the first update: the prompt needs their number, and
        // the reading query ends with its block before CLIENTES changes.
        std::vector<TLinha> clientes;
        {
            db::TIBSQL q(bd, tr.get());
            // Gives one row per client, since MOTIVO belongs to the client row. With Dias 90, a
            // last sale 90 days ago is left out and one 91 days ago is taken. Only sales of TIPO V
            // count. A client already in Situacao is taken again just when a Motivo is given, so
            // that the reason can be added; the inactive and negative filters still apply to it.
            q.SQL().SetText(
                "select VD.CLIENTE, CL.MOTIVO, max(VD.DATA) ULTIMA_COMPRA from VENDAS VD "
                "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE) "
                "where (VD.TIPO = :TIPO_SAIDA) and ((CL.SITUACAO <> :SITUACAO) or (:temMOTIVO = 1)) "
                "and (CL.SITUACAO <> 'I' or :INCLUIR_INATIVOS = 1) and (CL.SITUACAO <> 'N' or :INCLUIR_NEGATIVADOS = 1) "
                "group by VD.CLIENTE, CL.MOTIVO "
                "having max(VD.DATA) is null or datediff(DAY from max(VD.DATA) to current_date) > :QTD_DIAS");
            q.ParamByName("TIPO_SAIDA")->SetAsString("V");
            q.ParamByName("SITUACAO")->SetAsString(std::string(1, Situacao));
            q.ParamByName("temMOTIVO")->SetAsInteger(Motivo.empty() ? 0 : 1);
            q.ParamByName("INCLUIR_INATIVOS")->SetAsInteger(IncluirInativos ? 1 : 0);
            q.ParamByName("INCLUIR_NEGATIVADOS")->SetAsInteger(IncluirNegativados ? 1 : 0);
            q.ParamByName("QTD_DIAS")->SetAsInteger(Dias);
            for (q.ExecQuery(); !q.Eof(); q.Next())
                clientes.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsString()});
        }
        if (clientes.empty()) throw rtl::Exception("Nenhum registro selecionado");
        if (!Confirmar(rtl::Format("%d registros a atualizar.\rConfirma a atualização da situação do(s) cliente(s)?",
                                   {static_cast<int>(clientes.size())}),
                       true))
            throw rtl::Exception("Processo interrompido pelo usuário");
        db::TIBSQL cli(bd, tr.get()), pes(bd, tr.get()), log(bd, tr.get());
        cli.SQL().SetText("update CLIENTES set SITUACAO = :SITUACAO, MOTIVO = :MOTIVO where CODIGO = :CODIGO");
        pes.SQL().SetText("update PESSOAS set SITUACAO = :SITUACAO where CODIGO = :CODIGO");
        for (const TLinha& c : clientes) {
            std::string motivo = c.Motivo;
            // A reason already contained is not added twice. ATRASO plus SEM COMPRA gives ATRASO
            // SEM COMPRA, and a second run leaves the text as it is.
            if (!Motivo.empty() && motivo.find(Motivo) == std::string::npos)
                motivo = motivo.empty() ? Motivo : motivo + " " + Motivo;
            // The 40 characters match the size of the MOTIVO field. An old reason of 35
            // characters, a space and a new one of 10 make 46, so just the first 4 of the new one
            // are kept.
            motivo = rtl::Trim(rtl::Copy(motivo, 1, 40));
            cli.ParamByName("SITUACAO")->SetAsString(std::string(1, Situacao));
            cli.ParamByName("MOTIVO")->SetAsString(motivo);
            cli.ParamByName("CODIGO")->SetAsInteger(c.Cliente);
            cli.ExecQuery();
            // If the client row is gone by now, the person stays untouched and no log entry is
            // made.
            if (cli.RowsAffected() > 0) {
                pes.ParamByName("SITUACAO")->SetAsInteger(Situacao == 'I' ? 1 : 0);
                pes.ParamByName("CODIGO")->SetAsInteger(c.Cliente);
                pes.ExecQuery();
                // The log gets Motivo as it was passed, not the joined text.
                GravarLogTabela(*tr, "PESSOAS", std::to_string(c.Cliente), "A", Usuario.Codigo, 0,
                                rtl::Format("Atualização de situação para '%s', com o motivo '%s'",
                                            {std::string(1, Situacao), Motivo}));
            }
        }
        guarda.Commit();
    }
}

// Returns the tax numbers of a client's authorised persons as digits, separated by semicolons in
// NUMORDEM order. If both code and CPF/CNPJ are given, both must match. The CPF/CNPJ is compared
// as written, apart from outer spaces, so its punctuation must be that stored in PESSOAS.
std::string CPFCNPJAutorizadosXML(int Cliente, const std::string& CPFCNPJCliente, db::TIBDatabase* BancoDados) {
    // With neither given, both filters in the query would be off and it would list the authorised
    // persons of every client.
    if (Cliente == 0 && rtl::Trim(CPFCNPJCliente).empty()) return {};
    std::string r;
    ConsultarLinhas(
        "select AU.CPF_CNPJ from AUTORIZADOS AU inner join PESSOAS PE on (PE.CODIGO = AU.CLIENTE) "
        "where AU.TIPO_AUTORIZACAO = 1 and (AU.CLIENTE = :CLIENTE or :CLIENTE = 0) "
        "and (PE.CPF_CNPJ = :CPF_CNPJ or :CPF_CNPJ = '') order by AU.NUMORDEM",
        [&](db::TIBSQL& q) {
            q.ParamByName("CLIENTE")->SetAsInteger(Cliente);
            q.ParamByName("CPF_CNPJ")->SetAsString(rtl::Trim(CPFCNPJCliente));
        },
        [&](db::TIBSQL& q) {
            // A number such as 111.222.333-44 becomes 11122233344. A row without digits adds
            // nothing, so no empty item or stray semicolon appears.
            std::string digitos;
            for (char c : q.Fields(0)->AsString())
                if (c >= '0' && c <= '9') digitos += c;
            if (!digitos.empty()) r += (r.empty() ? "" : ";") + digitos;
        },
        BancoDados);
    return r;
}

std::string PedidoGraficoCliente(int NumeroVenda, db::TIBDatabase* BancoDados) {
    // Stays 0 when the sale is not found, and the setting is then looked up under
    // clientes.pedido_grafico.0. For a sale of client 12 the key ends in .12.
    int cliente = 0;
    ConsultarLinhas(
        "select CLIENTE from VENDAS where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(NumeroVenda); },
        [&](db::TIBSQL& q) { cliente = q.Fields(0)->AsInteger(); }, BancoDados);
    std::string valor;
    LerConfiguracao("clientes.pedido_grafico." + std::to_string(cliente), "", true, valor, BancoDados);
    return valor;
}

}  // namespace quarv
