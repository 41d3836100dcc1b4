# Reads a knowledge base's substance list and reaction base with the item
# syntax of the data files (items separated by commas or line ends, CR LF or
# LF, leading blanks skipped, trailing blanks of unquoted items dropped,
# quoted items to the next quote on the same line) and picks what an
# end-to-end session can ask for without knowing the base in advance.
#
#   awk -v names=surowce.txt -v base=reakcje.txt -f kb_pick.awk
#
# Prints "key<TAB>value" lines:
#   main_count, aux_count         the lengths of the two lists
#   a_s1 a_p a_s2 a_d a_s2_aux    record A: short names, a short description
#                                 found in few others, few lines in the
#                                 listings of its product, its first
#                                 substrate and its pair
#   b_s1 b_p                      record B: another pair (S1, P)
#   new_s2                        an auxiliary name for a new method
# and for every name X above X_key and X_presses: the character to press in
# the chooser and how many times, so that its first-letter jump lands on X
# (the chooser jumps to the next name with that first letter, upper-cased
# a to z only, from the first one on).

function add_items(line, dest, count,    len, pos, rest, c, q, val) {
  sub(/\r$/, "", line)
  len = length(line)
  if (len == 0) { dest[++count] = ""; return count }
  pos = 1
  while (1) {
    while (pos <= len && (substr(line, pos, 1) == " " || substr(line, pos, 1) == "\t")) pos++
    rest = substr(line, pos)
    if (substr(rest, 1, 1) == "\"") {
      q = index(substr(rest, 2), "\"")
      if (q == 0) { val = substr(rest, 2); rest = "" }
      else { val = substr(rest, 2, q - 1); rest = substr(rest, q + 2) }
      c = index(rest, ",")
    } else {
      c = index(rest, ",")
      val = c ? substr(rest, 1, c - 1) : rest
      sub(/[ \t]+$/, "", val)
    }
    dest[++count] = val
    if (c == 0) return count
    pos = len - length(rest) + c + 1
    if (pos > len) { dest[++count] = ""; return count }
  }
}

function read_items(file, dest,    line, count) {
  count = 0
  while ((getline line < file) > 0) count = add_items(line, dest, count)
  close(file)
  return count
}

function first_upper(name) { return toupper(substr(name, 1, 1)) }

# How often the first letter of list[i] must be pressed to reach entry i.
function presses(list, i,    j, n, u) {
  u = first_upper(list[i]); n = 1
  for (j = 1; j < i; j++) if (first_upper(list[j]) == u) n++
  return n
}

# "=" and "+" mark and unmark the whole list in the chooser.
function jump_ok(name) { return name ~ /^[!#-~]/ && name !~ /^[=+]/ }

function emit(key, value) { printf "%s\t%s\n", key, value }

function emit_main(key, name) {
  emit(key, name)
  emit(key "_key", substr(name, 1, 1))
  emit(key "_presses", presses(main, main_code[name]))
}

function described_by(d,    j, n) {
  n = 0
  for (j = 1; j <= records; j++) if (index(rd[j], d)) n++
  return n
}

BEGIN {
  n = read_items(names, item)
  for (i = 1; i <= n && item[i] != "koniecsurowcowglownych"; i++) {
    main[++main_count] = item[i]
    if (!(item[i] in main_code)) main_code[item[i]] = main_count
  }
  for (i++; i <= n && item[i] != "koniecpomocniczych"; i++) {
    aux[++aux_count] = item[i]
    if (!(item[i] in aux_code)) aux_code[item[i]] = aux_count
  }
  n = read_items(base, item)
  for (i = 1; i + 4 <= n; i += 5) {
    s1 = item[i]; p = item[i + 1]; s2 = item[i + 2]
    if (!(s1 in main_code) || !(p in main_code)) continue
    if (!(s2 in main_code) && !(s2 in aux_code)) continue
    records++
    rs1[records] = s1; rp[records] = p; rs2[records] = s2; rd[records] = item[i + 3]
    two_way = (s2 in main_code) && s2 != s1
    product_lines[p] += 1 + two_way
    substrate_lines[s1]++
    pair_lines[s1, s2]++
    if (two_way) { substrate_lines[s2]++; pair_lines[s2, s1]++ }
  }
  emit("main_count", main_count)
  emit("aux_count", aux_count)

  for (r = 1; r <= records; r++) {
    s1 = rs1[r]; p = rp[r]; s2 = rs2[r]; d = rd[r]
    if (s1 == p || s1 == s2 || !jump_ok(s1) || !jump_ok(p) || !jump_ok(s2)) continue
    if (length(s1) + length(s2) + length(p) + 3 > 78) continue
    if (length(d) < 12 || length(d) > 70 || index(d, "\"")) continue
    if (product_lines[p] > 12 || substrate_lines[s1] > 12 || pair_lines[s1, s2] > 3) continue
    if (!a) {
      if (described_by(d) > 4) continue
      a = r
    } else if (rs1[r] != rs1[a] && rp[r] != rp[a]) {
      b = r
      break
    }
  }
  if (!a || !b) { print "no record fits" > "/dev/stderr"; exit 1 }
  emit_main("a_s1", rs1[a]); emit_main("a_p", rp[a])
  emit("a_d", rd[a])
  if (rs2[a] in main_code) {
    emit_main("a_s2", rs2[a]); emit("a_s2_aux", 0)
  } else {
    emit("a_s2", rs2[a]); emit("a_s2_key", substr(rs2[a], 1, 1))
    emit("a_s2_presses", presses(aux, aux_code[rs2[a]])); emit("a_s2_aux", 1)
  }
  emit_main("b_s1", rs1[b]); emit_main("b_p", rp[b])
  for (i = 1; i <= aux_count && !jump_ok(aux[i]); i++) {}
  emit("new_s2", aux[i]); emit("new_s2_key", substr(aux[i], 1, 1))
  emit("new_s2_presses", presses(aux, i))
}
