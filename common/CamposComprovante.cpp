/*
 * Parses receipt layout lines into entries, decides which entries may enter the receipt query, and
 * writes the list back as text. Carrega empties the list and runs LerLinha on each line; Grava
 * runs LerLinha again on the stored line to see whether an entry still matches it. CampoAceito is
 * the gate shared by Grava and Avaliados. It consults a process-wide catalogue guarded by a mutex,
 * so registering another one changes the outcome for lists already loaded.
 */
#include "common/CamposComprovante.h"

#include <algorithm>
#include <mutex>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

namespace {

constexpr int TamanhoMaximo = 255;

// Accepts 1 to 63 ASCII letters, digits or underscores, not starting with a digit. Spaces, quotes,
// parentheses and commas fail, which keeps SQL expressions out of the query.
bool Identificador(std::string_view s) {
    if (s.empty() || s.size() > 63 || (s[0] >= '0' && s[0] <= '9')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::mutex mutexCatalogo;
TCatalogoCamposComprovante catalogo;

bool CatalogoPadrao(std::string_view tabela, std::string_view coluna) {
    return (tabela == "ITVENDA" || tabela == "PRODUTOS") && Identificador(coluna);
}

// The text before the first "|"; the rest (cut to 255 characters) stays in
// linha. Without a "|" the field is empty and the line stays.
std::string ExtrairCampo(std::string& linha) {
    const auto p = linha.find('|');
    std::string campo;
    if (p != std::string::npos) {
        campo = linha.substr(0, p);
        linha = linha.substr(p + 1);
    }
    // The cut applies to what is left after each field, also when no "|" was found. With a
    // 300-character caption, taking the "*" leaves 255 caption characters without a "|", so the
    // caption and the fields after it come out empty.
    linha = Copy(linha, 1, TamanhoMaximo);
    return campo;
}

}  // namespace

// An empty function brings the default back, since CampoAceito then falls to CatalogoPadrao.
void RegistrarCatalogoCamposComprovante(TCatalogoCamposComprovante c) {
    std::lock_guard trava(mutexCatalogo);
    catalogo = std::move(c);
}

bool TCamposComprovante::CampoAceito(std::string_view Origin, std::string_view NomeCampo) {
    const auto ponto = Origin.find('.');
    if (ponto == std::string_view::npos || !Identificador(NomeCampo)) return false;
    std::string tabela(Origin.substr(0, ponto));
    // Quotes around the table are taken off first, so "PRODUTOS".DESCRICAO is looked up as
    // PRODUTOS. A bare pair of quotes has size 2, stays as it is and fails Identificador.
    if (tabela.size() > 2 && tabela.front() == '"' && tabela.back() == '"') tabela = tabela.substr(1, tabela.size() - 2);
    const std::string_view coluna = Origin.substr(ponto + 1);
    if (!Identificador(tabela) || !Identificador(coluna)) return false;
    // The catalogue function runs with this lock held and the mutex is not recursive, so a
    // registered function must not call CampoAceito or register another catalogue.
    std::lock_guard trava(mutexCatalogo);
    return catalogo ? catalogo(tabela, coluna) : CatalogoPadrao(tabela, coluna);
}

void TCamposComprovante::Carrega(std::string_view Origem) {
    TStringList linhas;
    linhas.SetText(Origem);
    Carrega(linhas);
}

namespace {

RCamposComprovante LerLinha(const std::string& origem) {
    std::string linha = origem;
    RCamposComprovante item;
    const std::string f = ExtrairCampo(linha);
    // A first field starting with "*" marks the current form, whose origin is already
    // TABLE.COLUMN. Otherwise that field is the caption and the origin is joined from the next
    // two: "Produto|PRODUTOS|DESCRICAO|" gives PRODUTOS.DESCRICAO.
    if (StartsStr("*", f)) {
        item.Descricao = ExtrairCampo(linha);
        item.Origin = ExtrairCampo(linha);
        item.NomeCampo = ExtrairCampo(linha);
    } else {
        item.Descricao = f;
        const std::string tabela = ExtrairCampo(linha);
        item.NomeCampo = ExtrairCampo(linha);
        item.Origin = tabela + "." + item.NomeCampo;
    }
    item.Mascara = ExtrairCampo(linha);
    item.Tamanho = StrToIntDef(ExtrairCampo(linha), 0);
    item.Totalizar = static_cast<unsigned char>(StrToIntDef(ExtrairCampo(linha), 0) & 0xFF);
    // The first field comes from the uncut line and a joined origin can grow past the limit, so
    // the texts are cut once more.
    for (std::string* s : {&item.Descricao, &item.Origin, &item.NomeCampo, &item.Mascara})
        *s = Copy(*s, 1, TamanhoMaximo);
    item.Linha = origem;
    return item;
}

// Totalizar counts as true or false here, so going from 2 to 1 is not an edit.
bool MesmosCampos(const RCamposComprovante& a, const RCamposComprovante& b) {
    return a.Descricao == b.Descricao && a.Origin == b.Origin && a.NomeCampo == b.NomeCampo &&
           a.Mascara == b.Mascara && a.Tamanho == b.Tamanho && (a.Totalizar != 0) == (b.Totalizar != 0);
}

std::string FormaAtual(const RCamposComprovante& i) {
    return "*|" + i.Descricao + "|" + i.Origin + "|" + i.NomeCampo + "|" + i.Mascara + "|" +
           std::to_string(i.Tamanho) + "|" + std::to_string(static_cast<int>(i.Totalizar)) + "|";
}

}  // namespace

void TCamposComprovante::Carrega(const TStringList& Origem) {
    Limpa();
    for (int i = 0; i < Origem.Count(); ++i) FItens.push_back(LerLinha(Origem[i]));
}

// An edit is noticed by reading Linha again and comparing the result with the fields now held, so
// no changed flag has to be kept by whoever writes through Pesquisa.
bool TCamposComprovante::Grava(TStringList& Destino) const {
    Destino.Clear();
    for (const auto& i : FItens) {
        // What the receipts leave alone keeps its text, unless it was changed.
        const bool comoLida = !Avaliado(i) && MesmosCampos(i, LerLinha(i.Linha));
        Destino.Add(comoLida ? i.Linha : FormaAtual(i));
    }
    return true;
}

std::vector<RCamposComprovante> TCamposComprovante::Avaliados() const {
    std::vector<RCamposComprovante> r;
    for (const auto& i : FItens)
        if (Avaliado(i)) r.push_back(i);
    return r;
}

std::string TCamposComprovante::Texto() const {
    TStringList l;
    Grava(l);
    std::string r;
    for (int i = 0; i < l.Count(); ++i) r += (i ? "\r\n" : "") + l[i];
    return r;
}

void TCamposComprovante::Inclui(const RCamposComprovante& item) { FItens.push_back(item); }

// Takes out the first match alone; a later entry with the same name stays, and an unknown name
// changes nothing.
void TCamposComprovante::Exclui(std::string_view NomeCampo) {
    auto it = std::find_if(FItens.begin(), FItens.end(), [&](const auto& i) { return i.NomeCampo == NomeCampo; });
    if (it != FItens.end()) FItens.erase(it);
}

// The pointer leads into the vector itself: a change through it reaches Grava, but Inclui, Exclui
// or Carrega may leave it dangling.
PCamposComprovante TCamposComprovante::Pesquisa(std::string_view NomeCampo) {
    auto it = std::find_if(FItens.begin(), FItens.end(), [&](const auto& i) { return i.NomeCampo == NomeCampo; });
    return it == FItens.end() ? nullptr : &*it;
}

}  // namespace quarv
