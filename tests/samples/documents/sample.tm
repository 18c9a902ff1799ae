<TeXmacs|2.1>

<style|generic>

<\body>
  Hello from <TeXmacs>.
</body>

<initial|<\collection>
</collection>>
